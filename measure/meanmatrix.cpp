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
    // Plain pointers: indexing a QVector that is not const checks for sharing
    // on every access, which for a large matrix costs more than the sums.
    QVector<float> celsiusTable(width * height);
    float *celsiusOut = celsiusTable.data();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            celsiusOut[row * width + column] = cellCelsius(data, width, column, row);
    const float *celsius = celsiusTable.constData();

    means.resize(width * height);
    float *out = means.data();
    for (int y = 0; y < height; ++y) {
        const int top = std::max(y - 1, 0);
        const int bottom = std::min(y + 1, height - 1);
        const auto edgeCell = [&](int x) {
            const int left = std::max(x - 1, 0);
            const int right = std::min(x + 1, width - 1);
            float sum = 0.0f;
            for (int c = left; c <= right; ++c)
                for (int r = top; r <= bottom; ++r)
                    sum += celsius[r * width + c];
            out[y * width + x] = sum / float((right - left + 1) * (bottom - top + 1));
        };
        if (y == 0 || y == height - 1 || width < 3) {
            for (int x = 0; x < width; ++x)
                edgeCell(x);
            continue;
        }
        // Inside, all nine cells in the same order, written out so the
        // compiler can work on several cells of the row at once.
        edgeCell(0);
        const float *up = celsius + (y - 1) * width;
        const float *mid = celsius + y * width;
        const float *down = celsius + (y + 1) * width;
        float *row = out + y * width;
        for (int x = 1; x < width - 1; ++x) {
            float sum = 0.0f;
            sum += up[x - 1];
            sum += mid[x - 1];
            sum += down[x - 1];
            sum += up[x];
            sum += mid[x];
            sum += down[x];
            sum += up[x + 1];
            sum += mid[x + 1];
            sum += down[x + 1];
            row[x] = sum / 9.0f;
        }
        edgeCell(width - 1);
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
