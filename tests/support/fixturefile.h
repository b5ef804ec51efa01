#ifndef FIXTUREFILE_H
#define FIXTUREFILE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Radiometric files crafted byte by byte for tests.
class FixtureFile
{
public:
    static QByteArray jpeg(int width, int height);
    static QByteArray u16(int value);
    static QByteArray i32(qint32 value);
    static QByteArray header(int width, int height) { return u16(width) + u16(height); }
    // Cell (x, y) holds 10 * (x + y) tenths of a degree.
    static QByteArray matrix(int width, int height);
    static QByteArray grey(int width, int height);
    static QByteArray text20(const QByteArray &text);
    // A complete 100-byte device-information body with recognisable values.
    static QByteArray deviceBody();
    // Thermal picture 16 x 40, optional photo 8 x 6, 4 x 3 matrix and grey
    // image, and a complete device block.
    static QByteArray complete(bool withPhoto = true);

    static QString write(const QString &dir, const QString &name, const QByteArray &bytes);
    // The whole file, or nothing when it cannot be opened.
    static QByteArray read(const QString &path);
};

#endif // FIXTUREFILE_H
