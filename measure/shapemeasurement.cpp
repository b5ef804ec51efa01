#include "shapemeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Sums of whole tenths are exact; taking them relative to the first reading
// keeps the variance free of cancellation at high temperatures.
struct Sums
{
    qint64 origin = 0;
    qint64 count = 0;
    qint64 sum = 0;
    qint64 squares = 0;

    void add(qint16 tenths)
    {
        if (count == 0)
            origin = tenths;
        const qint64 d = qint64(tenths) - origin;
        ++count;
        sum += d;
        squares += d * d;
    }

    void finish(ShapeMeasurement &m, qint64 matrixCells) const
    {
        if (count == 0)
            return;
        const double n = double(count);
        const double shift = double(sum) / n;
        const double variance = std::max(double(squares) / n - shift * shift, 0.0);
        m.cells = int(count);
        m.mean = (origin + shift) / 10.0;
        m.sd = std::sqrt(variance) / 10.0;
        m.area = n / double(matrixCells);
    }
};

double lineLength(const QPainterPath &path, const ViewMapping &mapping)
{
    if (path.elementCount() < 2 || !mapping.hasCanvas())
        return 0.0;
    const QPointF delta = QPointF(path.elementAt(path.elementCount() - 1)) - path.elementAt(0);
    const double dx = delta.x() / mapping.canvasSize().width() * mapping.matrixSize().width();
    const double dy = delta.y() / mapping.canvasSize().height() * mapping.matrixSize().height();
    return std::hypot(dx, dy);
}

// Locals only: a store through a byte pointer could alias anything else, and
// the loop would reload every bound from memory on each cell.
void markCells(const QList<QPoint> &cells, unsigned width, unsigned height, quint8 *flags)
{
    // Cells off the matrix land on the flag one past its end, never read.
    const std::size_t offMatrix = std::size_t(width) * height;
    for (auto it = cells.cbegin(), end = cells.cend(); it != end; ++it) {
        const unsigned x = unsigned(it->x());
        const unsigned y = unsigned(it->y());
        const std::size_t index = std::size_t(y) * width + x;
        flags[((x < width) & (y < height)) ? index : offMatrix] = 1; // no branch
    }
}

// The flagged cells' readings, skipping eight flags at a time where none is
// set; the sums stay in registers.
Sums sumFlagged(const quint8 *flags, std::size_t total, const RawMatrix &matrix)
{
    const std::size_t first = std::size_t(std::find(flags, flags + total, quint8(1)) - flags);
    if (first == total)
        return Sums();
    const qint64 origin = matrix.tenthsAt(qint64(first));
    qint64 count = 0;
    qint64 sum = 0;
    qint64 squares = 0;
    std::size_t i = first;
    while (i < total) {
        if (total - i >= sizeof(quint64)) {
            quint64 word;
            std::memcpy(&word, flags + i, sizeof word);
            if (word == 0) {
                i += sizeof word;
                continue;
            }
        }
        const std::size_t end = std::min(total, i + sizeof(quint64));
        for (; i < end; ++i) {
            const qint64 d = (qint64(matrix.tenthsAt(qint64(i))) - origin) * flags[i];
            count += flags[i];
            sum += d;
            squares += d * d;
        }
    }
    return Sums{origin, count, sum, squares};
}

} // namespace

ShapeMeasurement ShapeMeasurement::of(ShapeKind kind, const QPainterPath &path,
                                      const QList<QPoint> &cells, const ViewMapping &mapping,
                                      const RawMatrix &matrix)
{
    ShapeMeasurement m;
    m.kind = kind;
    if (kind == ShapeKind::Line)
        m.length = lineLength(path, mapping);
    if (matrix.isEmpty() || cells.isEmpty())
        return m;

    // One flag per matrix cell: large shapes list every cell many times over,
    // so cells are flagged first and the flagged ones read in one sweep.
    const int width = matrix.width();
    const qint64 total = matrix.cellCount();
    std::vector<quint8> seen(std::size_t(total) + 1, 0);
    Sums sums;
    if (kind == ShapeKind::Line) {
        // A line's cells come from its start onwards; the profile keeps that order.
        for (const QPoint &cell : cells) {
            if (!matrix.contains(cell.x(), cell.y()))
                continue;
            const qint64 index = qint64(cell.y()) * width + cell.x();
            if (seen[std::size_t(index)])
                continue;
            seen[std::size_t(index)] = 1;
            const qint16 tenths = matrix.tenthsAt(index);
            sums.add(tenths);
            m.profile.append(float(tenths) / 10.0f);
        }
    } else {
        markCells(cells, unsigned(width), unsigned(matrix.height()), seen.data());
        sums = sumFlagged(seen.data(), std::size_t(total), matrix);
    }
    sums.finish(m, total);
    return m;
}
