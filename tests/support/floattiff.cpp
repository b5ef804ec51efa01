/*
 * Opens the file with libtiff, copies the tags into the result and reads the cells only when the
 * layout is one float each. A file that cannot be opened gives a result with opened still false.
 */
#include "floattiff.h"

#include <QFile>
#include <tiffio.h>

FloatTiff FloatTiff::read(const QString &path)
{
    FloatTiff result;
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return result;
    result.opened = true;
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, format = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    char *description = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEDESCRIPTION, &description);
    result.size = QSize(int(width), int(height));
    result.bitsPerSample = bits;
    result.samplesPerPixel = samples;
    result.sampleFormat = format;
    // Copied before TIFFClose, since libtiff owns the string; without the tag the null pointer
    // gives an empty QString.
    result.description = QString::fromLatin1(description);
    // Anything but one float a cell is left unread: the tags tell what it is.
    if (bits == 32 && samples == 1 && format == SAMPLEFORMAT_IEEEFP &&
        TIFFScanlineSize(tiff) == tmsize_t(width) * 4) {
        QVector<float> row(static_cast<int>(width));
        for (uint32_t y = 0; y < height; ++y) {
            // Rows read before a failure stay, so cells can be shorter than width times height.
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0)
                break;
            result.cells += row;
        }
    }
    TIFFClose(tiff);
    return result;
}
