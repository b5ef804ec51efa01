#ifndef MEANMATRIX_H
#define MEANMATRIX_H

#include <QByteArray>
#include <QVector>

// The 3 x 3 mean of every cell of a temperature matrix, worked out once per
// file so that statistics over hundreds of thousands of cells are look-ups.
// Each mean is summed in the same order and precision as a direct reading,
// so both give the same float.
class MeanMatrix
{
public:
    MeanMatrix() = default;
    // data: width x height signed 16-bit little-endian tenths of a degree.
    // A matrix whose data is shorter than its size announces stays empty.
    MeanMatrix(const QByteArray &data, int width, int height);

    bool isEmpty() const { return means.isEmpty(); }

    // Degrees Celsius; 0 for an empty matrix.
    float value(int x, int y) const
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            return means[y * width + x];
        return meanAt(x, y);
    }

    // The mean read directly from the matrix, neighbourhood clamped to it.
    static float directMean(const QByteArray &data, int width, int height, int x, int y);

private:
    float meanAt(int x, int y) const;

    QByteArray data;
    int width = 0;
    int height = 0;
    QVector<float> means;
};

#endif // MEANMATRIX_H
