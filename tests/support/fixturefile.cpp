/*
 * Assembles test files from little-endian pieces that are simply joined: one or two JPEGs, a size
 * header with the matrix, another with the grey image, then a length-prefixed device block. The
 * small helpers return bytes and complete() strings them together in file order; write and read
 * move bytes to and from disk. Cell values follow from their position, so a test can predict what
 * it reads back.
 */
#include "fixturefile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

QByteArray FixtureFile::jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray FixtureFile::u16(int value)
{
    QByteArray b(2, '\0');
    b[0] = char(value & 0xFF);
    b[1] = char((value >> 8) & 0xFF);
    return b;
}

QByteArray FixtureFile::i32(qint32 value)
{
    // Unsigned, so that the shifts work on the plain bit pattern: -55 becomes C9 FF FF FF.
    const quint32 u = quint32(value);
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((u >> (8 * i)) & 0xFF);
    return b;
}

QByteArray FixtureFile::matrix(int width, int height)
{
    QByteArray b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b += u16(10 * (x + y));
    return b;
}

QByteArray FixtureFile::grey(int width, int height)
{
    QByteArray b;
    for (int i = 0; i < width * height; ++i)
        b += char(i * 17 % 256);
    return b;
}

QByteArray FixtureFile::text20(const QByteArray &text)
{
    // Longer text is cut at 20 bytes, which leaves no terminating zero; shorter text is padded
    // with zeros.
    QByteArray b = text.left(20);
    b.append(QByteArray(20 - b.size(), '\0'));
    return b;
}

QByteArray FixtureFile::deviceBody()
{
    QByteArray body = text20("CAL-T320") + text20("SN000123") + text20("2026-12-15 08:30:00");
    body += u16(120) + u16(160) + i32(253);      // spot
    body += u16(200) + u16(300) + i32(812);      // max
    body += u16(3) + u16(4) + i32(-55);          // min
    body += i32(95) + i32(3) + i32(0) + i32(30); // emissivity, palette, unit, complement
    return body;
}

QByteArray FixtureFile::complete(bool withPhoto)
{
    QByteArray file = jpeg(16, 40);
    if (withPhoto)
        file += jpeg(8, 6);
    file += header(4, 3) + matrix(4, 3) + header(4, 3) + grey(4, 3);
    // The length counts its own four bytes: 4 + 100, for a body of 60 bytes of text, 24 of points
    // and 16 of settings.
    file += i32(104) + deviceBody();
    return file;
}

QString FixtureFile::write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray FixtureFile::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
