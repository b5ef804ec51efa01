// Bytes in, record out: the reader over any file contents, with a small
// picture budget so that the budget itself is in play and runs stay fast.
#include "fuzzcheck.h"
#include "imagebudget.h"
#include "parsetools.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {
constexpr int BudgetMiB = 8;
constexpr int CropRows = 26;
} // namespace

// Runs once before the first input. The application object is static so that it lasts for the
// whole run, and Qt's messages are dropped to keep them out of the fuzzer's log.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ImageBudget::setMiB(BudgetMiB);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wraps the fuzzer's buffer without copying it, so nothing made from these bytes may be kept
    // after this call.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const ParseEntiy e = ParseTools::parseData(bytes);

    const qint64 budget = qint64(BudgetMiB) * ImageBudget::BytesPerMiB;
    if (!e.thermalImage.isNull()) {
        // Counts CropRows more rows than the image has, so the budget must hold for the taller
        // picture too.
        FUZZ_CHECK(qint64(e.thermalImage.bytesPerLine()) * (e.thermalImage.height() + CropRows) <=
                   budget);
    }
    FUZZ_CHECK(e.cameraImage.sizeInBytes() <= budget);
    FUZZ_CHECK(e.tempData.size() <= bytes.size() && e.greyData.size() <= bytes.size());
    // Two bytes per temperature cell, one per grey pixel. The products are taken in 64 bits, as
    // the announced sides could overflow an int.
    const qint64 tempBytes = 2 * qint64(e.tempWidth) * e.tempHeight;
    const qint64 greyBytes = qint64(e.greyWidth) * e.greyHeight;
    if (e.isValid()) {
        FUZZ_CHECK(e.tempData.size() == tempBytes && e.greyData.size() == greyBytes);
        FUZZ_CHECK(e.thermalImage.width() > 0 && e.thermalImage.height() > 0);
    }
    // A record that is not valid may still carry one of the two blocks; a block that is there must
    // match its announced size.
    if (!e.tempData.isEmpty())
        FUZZ_CHECK(e.tempData.size() == tempBytes);
    if (!e.greyData.isEmpty())
        FUZZ_CHECK(e.greyData.size() == greyBytes);
    return 0;
}
