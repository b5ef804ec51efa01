/*
 * Builds a synthetic radiometric file in memory, from the pictures at the front to the device
 * block at the end. One formula gives the temperature of a cell, and the pictures, matrix, grey
 * values and device points all come from it, so the sections agree. Nothing is random: equal sizes
 * give equal temperatures.
 */
#include "sizedfile.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

QByteArray u16(int value)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(value), reinterpret_cast<uchar *>(b.data()));
    return b;
}

QByteArray i32(qint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(value, reinterpret_cast<uchar *>(b.data()));
    return b;
}

// Tenths of a degree: a warm blob on a cool gradient, with fine noise.
int tenths(int x, int y, const QSize &size)
{
    const double u = double(x) / size.width();
    const double v = double(y) / size.height();
    const double blob = std::exp(-((u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4)) * 20.0);
    // A hash of the cell's position gives -3 to 3, the same at every call for that cell.
    const int noise = int((quint32(x) * 2654435761u ^ quint32(y) * 40503u) % 7) - 3;
    return int(180 + 60 * v + 500 * blob) + noise;
}

QByteArray jpeg(const QImage &image)
{
    // The reader ends a picture at its first FF D9 pair: encode again at
    // another quality should one appear early.
    for (int quality = 90; quality > 70; --quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        // The first FF D9 has to be the last two bytes. Qualities 90 down to 71 are tried before
        // an empty array is returned.
        if (bytes.indexOf("\xFF\xD9") == bytes.size() - 2)
            return bytes;
    }
    return QByteArray();
}

QImage picture(const QSize &size, const QSize &frame, bool photo)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Finds the thermal cell under a photo pixel, so both pictures show one scene: x 100
            // of 480 reads cell 50 of 240.
            const int fx = int(qint64(x) * frame.width() / size.width());
            const int fy = int(qint64(y) * frame.height() / size.height());
            // The lower clamp is needed: cell 0,0 is 177 after noise, which gives -1 here.
            const int t = std::min(255, std::max(0, (tenths(fx, fy, frame) - 180) / 3));
            line[x] = photo ? qRgb(120 + t / 3, 110 + t / 4, 100 + (x * 7 + y * 3) % 40)
                            : qRgb(t, t / 2, 255 - t);
        }
    }
    return image;
}

} // namespace

QByteArray SizedFile::build(const QSize &frame, const QSize &photo)
{
    QByteArray file = jpeg(picture(frame, frame, false));
    if (!photo.isEmpty())
        file += jpeg(picture(photo, frame, true));
    const int w = frame.width();
    const int h = frame.height();
    QByteArray matrix(2 * w * h, Qt::Uninitialized);
    QByteArray grey(w * h, Qt::Uninitialized);
    auto *cells = reinterpret_cast<uchar *>(matrix.data());
    int hottest = 0;
    int hottestAt = 0;
    // Above every temperature made here, so the first cell replaces it. Strict comparisons keep
    // the first of equal cells.
    int coldest = 1 << 30;
    int coldestAt = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int t = tenths(x, y, frame);
            qToLittleEndian<qint16>(qint16(t), cells + 2 * (qint64(y) * w + x));
            grey[int(qint64(y) * w + x)] = char(std::min(255, std::max(0, (t - 180) / 3)));
            if (t > hottest) {
                hottest = t;
                hottestAt = y * w + x;
            }
            if (t < coldest) {
                coldest = t;
                coldestAt = y * w + x;
            }
        }
    }
    file += u16(w) + u16(h) + matrix + u16(w) + u16(h) + grey;
    // Device points are given on a 240 x 320 grid.
    auto point = [&](int at, int t) {
        // Column 32 of a 64-wide frame becomes 32 * 240 / 64 = 120.
        return u16(at % w * 240 / w) + u16(at / w * 320 / h) + i32(t);
    };
    QByteArray body(60, '\0');
    body.replace(0, 8, "SIZED-IR");
    body += point(h / 2 * w + w / 2, tenths(w / 2, h / 2, frame));
    body += point(hottestAt, hottest) + point(coldestAt, coldest);
    body += i32(95) + i32(1) + i32(0) + i32(50);
    return file + i32(4 + body.size()) + body;
}
