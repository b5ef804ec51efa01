#ifndef IMAGEBUDGET_H
#define IMAGEBUDGET_H

#include <QImage>
#include <QSize>
#include <QString>

// How much memory one decoded picture of a file may take. A frame header of a
// few bytes can announce 65535 x 65535 pixels, so the reader asks what a
// picture would cost before it decodes it. The budget comes from
// setMiB() when that was called, else from CALIDRA_MAX_IMAGE_MB, else the
// default; 0 means no limit.
class ImageBudget
{
public:
    ImageBudget() = delete;

    // The allocation limit that Qt 6's image reader applies by default.
    static constexpr int DefaultMiB = 256;
    // Keeps the byte count of any setting far from overflowing.
    static constexpr int MaxMiB = 1 << 24;
    static constexpr qint64 BytesPerMiB = 1024 * 1024;

    static int mib();
    static qint64 bytes();
    // Overrides the environment for the whole process; a negative value
    // returns to it.
    static void setMiB(int mib);
    // The value setMiB gave, -1 when none holds.
    static int overriddenMiB();

    // A setting's text: a whole number of MiB from 0 to MaxMiB.
    static bool parseMiB(const QString &text, int &mib);

    // What a QImage of this size and format holds, in 64-bit arithmetic;
    // an unknown format counts as 32 bits a pixel.
    static qint64 imageBytes(const QSize &size, QImage::Format format);

    // Whole MiB, rounded up, for messages.
    static qint64 toMiB(qint64 bytes);
};

#endif // IMAGEBUDGET_H
