/*
 * Turns a matrix of raw readings into a picture with one pixel per cell, each coloured by the
 * table entry the range assigns to its reading.
 */
#include "rangerender.h"

#include "paletterender.h"

#include <QtEndian>

QImage renderRange(const QByteArray &temperatures, int width, int height, int palette,
                   const TemperatureRange &range)
{
    // Widened before multiplying, since the product of two ints could overflow and then match the
    // data's size by accident.
    const qint64 cells = qint64(width) * qint64(height);
    if (width <= 0 || height <= 0 || 2 * cells != qint64(temperatures.size()))
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();

    const PaletteRgb &table = paletteRgb(palette);
    const uchar *in = reinterpret_cast<const uchar *>(temperatures.constData());
    for (int y = 0; y < height; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *row = in + 2 * std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = table[std::size_t(range.paletteIndex(qFromLittleEndian<qint16>(row + 2 * x)))];
    }
    return picture;
}
