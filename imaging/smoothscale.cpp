/*
 * Resizes a picture in two stages: into the format workingFormat picks, then through Qt's own
 * smooth scaling. A picture already in a working format skips the first stage, and Format_RGBA64
 * goes through premultiplied64 so that its rounding is fixed here. The scaled picture is not
 * converted back to the format it came in.
 */
#include "smoothscale.h"

#include <QRgba64>

namespace {

// x / 65535 rounded to nearest, as Qt 5 premultiplies 16-bit channels; Qt 6
// rounds some of them the other way.
inline quint16 divideBy65535(quint32 x)
{
    // The largest product, 65535 * 65535 = 0xFFFE0001, becomes 0xFFFF7FFF after both additions, so
    // the sum still fits 32 bits and shifts down to 65535.
    return quint16((x + (x >> 16) + 0x8000u) >> 16);
}

QImage premultiplied64(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGBA64_Premultiplied);
    if (out.isNull())
        return QImage();
    for (int y = 0; y < image.height(); ++y) {
        const QRgba64 *in = reinterpret_cast<const QRgba64 *>(image.constScanLine(y));
        QRgba64 *row = reinterpret_cast<QRgba64 *>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Held in 32 unsigned bits: two quint16 factors would be promoted to int, which their
            // product can overflow.
            const quint32 a = in[x].alpha();
            row[x] = QRgba64::fromRgba64(divideBy65535(in[x].red() * a),
                                         divideBy65535(in[x].green() * a),
                                         divideBy65535(in[x].blue() * a), quint16(a));
        }
    }
    return out;
}

QImage::Format workingFormat(QImage::Format format, bool hasAlpha)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return format;
    case QImage::Format_RGBA64:
        return QImage::Format_RGBA64_Premultiplied;
    default:
        // Alpha decides here, so a format without it gets the opaque 32-bit one.
        return hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    }
}

} // namespace

QImage smoothScaled(const QImage &image, int width, int height)
{
    // Qt's own early exits: nothing to scale, nothing to scale to, or the size it has already.
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    if (image.width() == width && image.height() == height)
        return image;
    const QImage::Format working = workingFormat(image.format(), image.hasAlphaChannel());
    QImage source;
    if (working == image.format())
        source = image;
    else if (image.format() == QImage::Format_RGBA64)
        source = premultiplied64(image);
    else
        source = image.convertToFormat(working);
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
