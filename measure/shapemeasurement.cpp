#include "shapemeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Sums of whole tenths are exact; taking them relative to the first reading
// keeps the variance free of cancellation at high temperatures.
class Sums
{
public:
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

private:
    qint64 origin = 0;
    qint64 count = 0;
    qint64 sum = 0;
    qint64 squares = 0;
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

    // One flag per matrix cell. Large shapes list every cell many times over:
    // flags are set without a branch, and the covered cells read in one sweep.
    const int width = matrix.width();
    const qint64 total = matrix.cellCount();
    std::vector<quint8> seen(std::size_t(total), 0);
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
        quint8 *flags = seen.data();
        for (const QPoint &cell : cells) {
            if (matrix.contains(cell.x(), cell.y()))
                flags[qint64(cell.y()) * width + cell.x()] = 1;
        }
        for (qint64 i = 0; i < total;) {
            quint64 word = 0;
            if (total - i >= qint64(sizeof word)) {
                std::memcpy(&word, flags + i, sizeof word);
                if (word == 0) {
                    i += qint64(sizeof word);
                    continue;
                }
            }
            const qint64 end = std::min(total, i + qint64(sizeof word));
            for (; i < end; ++i) {
                if (flags[i])
                    sums.add(matrix.tenthsAt(i));
            }
        }
    }
    sums.finish(m, total);
    return m;
}
