// Damaged generated files through the reader: cut at many points and with
// seeded mutations of every size field. Nothing may crash, trip a sanitizer,
// allocate past the picture budget, or call a file cut before the end of its
// grey image usable.
#include "imagebudget.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "samplelayout.h"
#include "sectionreader.h"

#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QtTest>

#include <array>

#if defined(__SANITIZE_ADDRESS__)
// One allocation above this is a sanitizer report: the sweep's budget is a
// few MiB, and its files a few hundred KiB.
extern "C" const char *__asan_default_options()
{
    return "max_allocation_size_mb=32";
}
#endif

namespace {

constexpr int BudgetMiB = 2;
constexpr qint64 MiB = 1024 * 1024;
constexpr int PictureStride = 97;
// Without the photo a parse costs a tenth: that file takes the finer stride
// and most of the mutations.
constexpr int BlockStride = 113;
constexpr int PhotoFileBlockStride = 401;
// Every byte this close to the start or end of a section is a cut point.
constexpr int EdgeBytes = 32;
constexpr int Mutations = 1400;
constexpr int PhotoFileMutations = 700;
constexpr quint32 Seed = 1313;

QMutex messagesMutex;
QStringList messages;
QtMessageHandler testHandler = nullptr;

// Keeps the reader's lines of the current parse, and drops the decoder's
// warnings about the damaged streams, which would flood the output.
void keepMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        return;
    if (type != QtDebugMsg) {
        testHandler(type, context, message);
        return;
    }
    QMutexLocker lock(&messagesMutex);
    messages << message;
}

QString lastMessage()
{
    QMutexLocker lock(&messagesMutex);
    if (messages.isEmpty())
        return QString();
    static const QRegularExpression prefix(QStringLiteral("^\\[ \\S+ \\d+ \\] "));
    return QString(messages.last()).remove(prefix);
}

ParseEntiy parse(const QByteArray &bytes)
{
    {
        QMutexLocker lock(&messagesMutex);
        messages.clear();
    }
    return ParseTools::parseData(bytes);
}

qint64 procStatus(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The message a file cut to n bytes must stop with.
QString expectedStop(const SampleLayout &l, int n)
{
    if (n < 3)
        return "目标文件不是JPEG格式";
    if (n < l.thermalEnd)
        return "现场照片读取错误";
    if (l.photoFrame > 0 && n >= l.thermalEnd + 3 && n < l.photoEnd)
        return "可见光照片读取错误";
    if (n < l.tempData)
        return "读取温度数据错误";
    if (n < l.greyHeader)
        return "温度数据读取异常";
    if (n < l.greyData)
        return "读取灰度图分辨率出错";
    if (n < l.deviceLength)
        return "读取灰度图数据出错";
    if (n < l.deviceBody)
        return "读取设备信息长度错误";
    if (n < l.end)
        return "读取设备信息错误";
    return "文件解析完成";
}

// Cut points: every byte near each section's edges and through the small
// sections, a stride through the pictures and the two data blocks, whose
// every inner cut takes the same path.
QVector<int> cutPoints(const SampleLayout &l, int blockStride)
{
    QVector<int> cuts;
    const auto span = [&cuts](int from, int to, int stride) {
        for (int n = from; n < to; ++n)
            if (n - from < EdgeBytes || to - n <= EdgeBytes || (n - from) % stride == 0)
                cuts << n;
    };
    span(0, l.thermalEnd, PictureStride);
    if (l.photoFrame > 0)
        span(l.thermalEnd, l.photoEnd, PictureStride);
    span(l.photoEnd, l.tempData, 1);
    span(l.tempData, l.greyHeader, blockStride);
    span(l.greyHeader, l.greyData, 1);
    span(l.greyData, l.deviceLength, blockStride);
    span(l.deviceLength, l.end + 1, 1);
    return cuts;
}

void putU16(QByteArray &b, int at, quint32 v, bool bigEndian = false)
{
    b[at] = char(bigEndian ? v >> 8 : v);
    b[at + 1] = char(bigEndian ? v : v >> 8);
}

void putI32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// The values that break size arithmetic.
constexpr std::array<quint32, 8> Hostile32 = {0u,          1u,     0xFFFFFFFFu, 0x7FFFFFFFu,
                                              0x80000000u, 65535u, 65536u,      104u};
constexpr std::array<quint32, 7> Hostile16 = {0u, 1u, 0xFFFFu, 0x7FFFu, 0x8000u, 2u, 26u};

// Width and height pairs whose products wrap 32 bits: 2 x 65535 x 32769
// wraps to 65534, 2 x 46341 x 23171 passes 2^31, 46341 x 46341 passes 2^31.
constexpr std::array<std::array<quint32, 2>, 4> WrappingSizes = {
    {{65535, 32769}, {46341, 23171}, {46341, 46341}, {65535, 65535}}};

enum class Target {
    TempSize,
    GreySize,
    WrappingTemp,
    WrappingGrey,
    DeviceLength,
    BodyField,
    BodyText,
    ThermalFrame,
    PhotoFrame,
    Count
};

} // namespace

class TestDamageSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void truncations_data();
    void truncations();
    void mutations_data();
    void mutations();
    void memoryStayedBounded();

private:
    // What any parse result must satisfy.
    void checkBounds(const ParseEntiy &e, const QByteArray &bytes);

    qint64 rssBefore = 0;
    bool peakReset = false;
};

void TestDamageSweep::initTestCase()
{
    ImageBudget::setMiB(BudgetMiB);
    testHandler = qInstallMessageHandler(keepMessages);
    rssBefore = procStatus("VmRSS");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void TestDamageSweep::cleanupTestCase()
{
    qInstallMessageHandler(testHandler);
    ImageBudget::setMiB(-1);
}

void TestDamageSweep::checkBounds(const ParseEntiy &e, const QByteArray &bytes)
{
    const qint64 budget = qint64(BudgetMiB) * MiB;
    // The thermal picture was decoded with the 26 cropped rows.
    const qint64 thermal = e.thermalImage.isNull() ? 0
                                                   : qint64(e.thermalImage.bytesPerLine()) *
                                                         (e.thermalImage.height() + 26);
    QVERIFY(thermal <= budget);
    QVERIFY(e.cameraImage.sizeInBytes() <= budget);
    QVERIFY(e.tempData.size() <= bytes.size());
    QVERIFY(e.greyData.size() <= bytes.size());
    if (e.isValid()) {
        QCOMPARE(qint64(e.tempData.size()), 2 * qint64(e.tempWidth) * e.tempHeight);
        QCOMPARE(qint64(e.greyData.size()), qint64(e.greyWidth) * e.greyHeight);
    }
    // A size no byte array holds is refused before reading; a wrapped 32-bit
    // size must never be read instead.
    if (2 * qint64(e.tempWidth) * e.tempHeight > SectionReader::MaxSectionSize) {
        QVERIFY(e.tempData.isEmpty() && !e.isValid());
        QVERIFY(e.failure.startsWith("temperature matrix"));
    }
    if (qint64(e.greyWidth) * e.greyHeight > SectionReader::MaxSectionSize) {
        QVERIFY(e.greyData.isEmpty() && !e.isValid());
        QVERIFY(e.failure.startsWith("grey image"));
    }
}

void TestDamageSweep::truncations_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("blockStride");
    QTest::addColumn<int>("mutations");
    QTest::newRow("with photo") << SampleGenerator::generate(7, true) << PhotoFileBlockStride
                                << PhotoFileMutations;
    QTest::newRow("without photo")
        << SampleGenerator::generate(8, false) << BlockStride << Mutations;
}

void TestDamageSweep::truncations()
{
    QFETCH(QByteArray, file);
    const SampleLayout l(file);
    QVERIFY(l.isComplete() && l.end == file.size());

    QFETCH(int, blockStride);
    const QVector<int> cuts = cutPoints(l, blockStride);
    for (const int n : cuts) {
        const QByteArray cut = QByteArray::fromRawData(file.constData(), n);
        const ParseEntiy e = parse(cut);
        checkBounds(e, cut);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QString("cut at %1").arg(n)));
        // A file cut before the end of its grey image is never usable; one
        // cut inside the device block is, without the block.
        QVERIFY2(e.isValid() == (n >= l.deviceLength), qPrintable(QString("cut at %1").arg(n)));
        QVERIFY2(lastMessage() == expectedStop(l, n),
                 qPrintable(QString("cut at %1: %2").arg(n).arg(lastMessage())));
        QVERIFY(e.failure.isEmpty());
    }
    qInfo("%d cuts", int(cuts.size()));
}

void TestDamageSweep::mutations_data()
{
    truncations_data();
}

void TestDamageSweep::mutations()
{
    QFETCH(QByteArray, file);
    const SampleLayout l(file);
    QVERIFY(l.isComplete());
    QRandomGenerator rng(Seed + quint32(l.photoFrame > 0));
    const auto pick32 = [&rng]() {
        return rng.bounded(4) == 0 ? rng.generate() : Hostile32[rng.bounded(int(Hostile32.size()))];
    };
    const auto pick16 = [&rng]() {
        return rng.bounded(4) == 0 ? rng.generate() & 0xFFFF
                                   : Hostile16[rng.bounded(int(Hostile16.size()))];
    };
    int refused = 0;
    int usable = 0;

    QFETCH(int, mutations);
    for (int round = 0; round < mutations; ++round) {
        QByteArray bytes = file;
        const int changes = 1 + int(rng.bounded(3));
        for (int c = 0; c < changes; ++c) {
            switch (Target(rng.bounded(int(Target::Count)))) {
            case Target::TempSize:
                putU16(bytes, l.tempHeader + 2 * int(rng.bounded(2)), pick16());
                break;
            case Target::GreySize:
                putU16(bytes, l.greyHeader + 2 * int(rng.bounded(2)), pick16());
                break;
            case Target::WrappingTemp: {
                const auto &size = WrappingSizes[rng.bounded(int(WrappingSizes.size()))];
                putU16(bytes, l.tempHeader, size[0]);
                putU16(bytes, l.tempHeader + 2, size[1]);
                break;
            }
            case Target::WrappingGrey: {
                const auto &size = WrappingSizes[rng.bounded(int(WrappingSizes.size()))];
                putU16(bytes, l.greyHeader, size[0]);
                putU16(bytes, l.greyHeader + 2, size[1]);
                break;
            }
            case Target::DeviceLength:
                putI32(bytes, l.deviceLength, pick32());
                break;
            case Target::BodyField: // the point, emissivity, palette, unit and rate fields
                putI32(bytes, l.deviceBody + 60 + 4 * int(rng.bounded(10)), pick32());
                break;
            case Target::BodyText: // a text field without its zero byte
                bytes.replace(l.deviceBody + 20 * int(rng.bounded(3)), 20, QByteArray(20, 'T'));
                break;
            case Target::ThermalFrame:
            case Target::PhotoFrame: {
                const int marker =
                    rng.bounded(2) == 0 || l.photoFrame < 0 ? l.thermalFrame : l.photoFrame;
                switch (rng.bounded(5)) {
                case 0:
                    putU16(bytes, marker + SampleLayout::FrameHeightOffset, pick16(), true);
                    break;
                case 1:
                    putU16(bytes, marker + SampleLayout::FrameWidthOffset, pick16(), true);
                    break;
                case 2: // the frame type: baseline, extended, progressive, lossless
                    bytes[marker + 1] = char(0xC0 + rng.bounded(4));
                    break;
                case 3: // a sampling factor
                    bytes[marker + 11 + 3 * int(rng.bounded(3))] = char(rng.bounded(256));
                    break;
                default: // the frame's own length or its component count
                    if (rng.bounded(2) == 0)
                        putU16(bytes, marker + 2, pick16(), true);
                    else
                        bytes[marker + 9] = char(rng.bounded(256));
                    break;
                }
                break;
            }
            case Target::Count:
                break;
            }
        }

        const ParseEntiy e = parse(bytes);
        checkBounds(e, bytes);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QString("round %1").arg(round)));
        refused += e.failure.isEmpty() ? 0 : 1;
        usable += e.isValid() ? 1 : 0;
    }
    qInfo("%d mutated files: %d usable, %d with a refusal", mutations, usable, refused);
    QVERIFY(refused > 0 && usable > 0); // the mix reaches both sides
}

void TestDamageSweep::memoryStayedBounded()
{
#if defined(__SANITIZE_ADDRESS__)
    // Freed memory stays in the sanitizer's quarantine, so the peak tells
    // nothing here; its allocation limit above checks instead.
    QSKIP("resident memory is not the measure under AddressSanitizer");
#endif
    if (!peakReset || rssBefore <= 0)
        QSKIP("this system does not report peak memory");
    const qint64 growth = procStatus("VmHWM") - rssBefore;
    qInfo("peak memory grew %lld MiB over the sweep", growth / MiB);
    QVERIFY(growth < qint64(BudgetMiB) * MiB + 64 * MiB);
}

QTEST_GUILESS_MAIN(TestDamageSweep)
#include "tst_damagesweep.moc"
