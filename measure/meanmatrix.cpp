#include "meanmatrix.h"

#include <QtEndian>
#include <algorithm>

namespace {

bool holdsMatrix(const QByteArray &data, int width, int height)
{
    const qint64 cells = qint64(width) * height;
    return width > 0 && height > 0 && qint64(data.size()) >= 2 * cells;
}

float cellCelsius(const QByteArray &data, int width, int column, int row)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qint16 raw = qFromLittleEndian<qint16>(bytes + 2 * (qint64(row) * width + column));
    return float(raw) / 10.0f;
}

} // namespace

MeanMatrix::MeanMatrix(const QByteArray &data, int width, int height)
{
    if (!holdsMatrix(data, width, height))
        return;
    this->data = data;
    this->width = width;
    this->height = height;

    // Every cell is read up to nine times; convert each once. The sums below
    // add the same float terms in the same order as directMean.
    QVector<float> celsius(width * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            celsius[row * width + column] = cellCelsius(data, width, column, row);

    means.resize(width * height);
    for (int y = 0; y < height; ++y) {
        const int top = std::max(y - 1, 0);
        const int bottom = std::min(y + 1, height - 1);
        for (int x = 0; x < width; ++x) {
            const int left = std::max(x - 1, 0);
            const int right = std::min(x + 1, width - 1);
            float sum = 0.0f;
            for (int c = left; c <= right; ++c)
                for (int r = top; r <= bottom; ++r)
                    sum += celsius[r * width + c];
            means[y * width + x] = sum / float((right - left + 1) * (bottom - top + 1));
        }
    }
}

float MeanMatrix::meanAt(int x, int y) const
{
    return directMean(data, width, height, x, y);
}

float MeanMatrix::directMean(const QByteArray &data, int width, int height, int x, int y)
{
    if (!holdsMatrix(data, width, height))
        return 0.0f;
    const int left = std::max(x - 1, 0);
    const int right = std::min(x + 1, width - 1);
    const int top = std::max(y - 1, 0);
    const int bottom = std::min(y + 1, height - 1);
    // A cell more than one step outside has no neighbourhood left.
    if (left > right || top > bottom)
        return 0.0f;
    float sum = 0.0f;
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            sum += cellCelsius(data, width, c, r);
    return sum / float((right - left + 1) * (bottom - top + 1));
}
