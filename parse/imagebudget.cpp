#include "imagebudget.h"

#include <atomic>

namespace {

constexpr char EnvironmentName[] = "CALIDRA_MAX_IMAGE_MB";
constexpr int NotSet = -1;

// Read by parse workers while the command line may set it.
std::atomic<int> overrideMiB{NotSet};

} // namespace

bool ImageBudget::parseMiB(const QString &text, int &mib)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > MaxMiB)
        return false;
    mib = int(value);
    return true;
}

int ImageBudget::mib()
{
    const int set = overrideMiB.load();
    if (set >= 0)
        return set;
    // Read on every call, so that a test or a shell can change it between files.
    int fromEnvironment = DefaultMiB;
    if (qEnvironmentVariableIsSet(EnvironmentName) &&
        parseMiB(qEnvironmentVariable(EnvironmentName), fromEnvironment))
        return fromEnvironment;
    return DefaultMiB;
}

qint64 ImageBudget::bytes()
{
    return qint64(mib()) * BytesPerMiB;
}

void ImageBudget::setMiB(int mib)
{
    overrideMiB.store(mib < 0 ? NotSet : qMin(mib, MaxMiB));
}

int ImageBudget::overriddenMiB()
{
    return overrideMiB.load();
}

qint64 ImageBudget::imageBytes(const QSize &size, QImage::Format format)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    int bits = QImage::toPixelFormat(format).bitsPerPixel();
    if (format == QImage::Format_Invalid || bits <= 0)
        bits = 32;
    // Scan lines are padded to 32 bits, as QImage lays them out.
    const qint64 lineBytes = (qint64(size.width()) * bits + 31) / 32 * 4;
    return lineBytes * size.height();
}

qint64 ImageBudget::toMiB(qint64 bytes)
{
    return (bytes + BytesPerMiB - 1) / BytesPerMiB;
}
