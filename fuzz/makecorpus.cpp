// Writes the seed corpora of the fuzz targets: generated radiometric files,
// small crafted ones and cuts of both for the reader, and slices of generated
// files (any bytes are valid input there) for the render and statistics
// targets.
#include "samplegenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray le32(qint32 v)
{
    return le16(v & 0xFFFF) + le16((quint32(v) >> 16) & 0xFFFF);
}

QByteArray smallJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 9, y * 5, 100));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

// Thermal picture 16 x 40, optional 8 x 6 photo, 4 x 3 matrix and grey
// image, complete device block: a whole file in about 2 KB.
QByteArray smallFile(bool withPhoto)
{
    QByteArray file = smallJpeg(16, 40);
    if (withPhoto)
        file += smallJpeg(8, 6);
    file += le16(4) + le16(3);
    for (int i = 0; i < 12; ++i)
        file += le16(200 + 10 * i);
    file += le16(4) + le16(3) + QByteArray(12, '\x40');
    file += le32(104) + QByteArray(60, 'A');
    for (int i = 0; i < 10; ++i)
        file += le32(i + 1);
    return file;
}

bool write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecorpus DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString reader = root + "/fuzz_reader";
    const QString render = root + "/fuzz_render";
    const QString statistics = root + "/fuzz_statistics";
    for (const QString &dir : {reader, render, statistics})
        if (!QDir().mkpath(dir))
            return 1;

    bool ok = true;
    for (const bool photo : {true, false}) {
        const QByteArray small = smallFile(photo);
        const QString tag = photo ? "photo" : "nophoto";
        ok = ok && write(reader, "small-" + tag, small);
        // Cuts at every tenth of the file and in the last bytes of the trailer.
        for (int i = 1; i < 10; ++i)
            ok = ok && write(reader, QString("small-%1-cut%2").arg(tag).arg(i),
                             small.left(small.size() * i / 10));
        for (int back = 1; back <= 8; ++back)
            ok = ok && write(reader, QString("small-%1-end%2").arg(tag).arg(back),
                             small.left(small.size() - back));

        const QByteArray sample = SampleGenerator::generate(photo ? 2 : 3, photo);
        ok = ok && !sample.isEmpty() && write(reader, "generated-" + tag, sample);
        for (int i = 1; i < 4; ++i)
            ok = ok && write(reader, QString("generated-%1-cut%2").arg(tag).arg(i),
                             sample.left(sample.size() * i / 4));

        // Slices from the matrix and grey part of the file, of varied lengths.
        for (int i = 0; i < 8; ++i) {
            const QByteArray slice = sample.mid(sample.size() / 2 + i * 997, 64 + i * 300);
            ok = ok && write(render, QString("%1-%2").arg(tag).arg(i), slice);
            ok = ok && write(statistics, QString("%1-%2").arg(tag).arg(i), slice);
        }
    }
    return ok ? 0 : 1;
}
