#ifndef RAWMATRIX_H
#define RAWMATRIX_H

#include <QByteArray>
#include <QSize>
#include <QtEndian>

class ParseEntiy;

// The temperature matrix of a file as its cells hold it, one reading per cell
// (no 3 x 3 mean): the source of area statistics, profiles and exports.
class RawMatrix
{
public:
    RawMatrix() = default;
    // data: width x height signed 16-bit little-endian tenths of a degree.
    // Data shorter than the size announces leaves the matrix empty.
    RawMatrix(const QByteArray &data, int width, int height);
    explicit RawMatrix(const ParseEntiy &entiy);

    bool isEmpty() const { return columns == 0; }
    int width() const { return columns; }
    int height() const { return rows; }
    QSize size() const { return QSize(columns, rows); }
    qint64 cellCount() const { return qint64(columns) * rows; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }

    // Only for cells the matrix contains.
    qint16 tenths(int x, int y) const { return tenthsAt(qint64(y) * columns + x); }
    qint16 tenthsAt(qint64 index) const
    {
        return qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(data.constData()) +
                                         2 * index);
    }
    // Degrees Celsius, converted as the 3 x 3 means convert their terms.
    float celsius(int x, int y) const { return float(tenths(x, y)) / 10.0f; }

private:
    QByteArray data;
    int columns = 0;
    int rows = 0;
};

#endif // RAWMATRIX_H
