/*
 * Works out once, in the constructor, which pixels of each row lie inside a path; the queries
 * afterwards only read the finished spans. The path's elements go through addLine and addCurve,
 * which file a column threshold and a direction under each row an edge crosses. Each row's
 * crossings are then sorted and swept from left to right, and the running sum of directions tells
 * by the fill rule which runs are inside. The crossings serve only this sweep, while the spans
 * stay for contains and insideCount.
 */
#include "insidescan.h"

#include "cubicsegment.h"

#include <QRectF>
#include <algorithm>
#include <cmath>

namespace {

// Crossing collection of one row through a curve, subdividing exactly as the
// containment test of the path facility does for that row's points.
template <typename Collect>
void curveCrossings(const CubicSegment &b, double y, int depth, Collect &&collect)
{
    double left, top, width, height;
    b.bounds(left, top, width, height);
    // The top counts and the bottom does not, so a piece whose control points share one y never
    // crosses a row.
    if (!(y >= top && y < top + height))
        return;
    const double lowerBound = .001;
    // Subdivision ends at a tiny piece or at depth 32, which bounds the recursion; the piece then
    // counts as one crossing at its start, directed by whether its end lies at a larger y.
    if (depth == 32 || (width < lowerBound && height < lowerBound)) {
        collect(b.x1, b.y4 > b.y1 ? 1 : -1);
        return;
    }
    const auto halves = b.split();
    curveCrossings(halves.first, y, depth + 1, collect);
    curveCrossings(halves.second, y, depth + 1, collect);
}

} // namespace

InsideScan::InsideScan(const QPainterPath &path)
{
    if (path.isEmpty())
        return;
    const QRectF rect = path.controlPointRect();
    const double right = rect.x() + rect.width();
    const double bottom = rect.y() + rect.height();
    column0 = int(rect.x());
    row0 = int(rect.y());
    columns = std::max(0, int(std::ceil(right)) - column0);
    const int rows = std::max(0, int(std::ceil(bottom)) - row0);
    // Both are sized before the early returns below, so every index under rowCount() has a span
    // list, if only an empty one.
    crossings.resize(rows);
    rowSpans.resize(rows);
    if (columns == 0 || rows == 0)
        return;

    // The rectangle test of contains() is separable: a pixel passes when its
    // column passes with any row of the rectangle and its row with any column.
    int firstOkColumn = column0 + columns;
    int lastOkColumn = column0 - 1;
    for (int px = column0; px < column0 + columns; ++px) {
        if (rect.contains(QPointF(px, rect.y()))) {
            firstOkColumn = std::min(firstOkColumn, px);
            lastOkColumn = px;
        }
    }
    if (firstOkColumn > lastOkColumn)
        return;

    QPointF lastPoint;
    QPointF lastStart;
    const int elements = path.elementCount();
    for (int i = 0; i < elements; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new subpath closes the one before it, as filling treats every subpath as closed.
            if (i > 0)
                addLine(lastPoint, lastStart);
            lastStart = lastPoint = e;
            break;
        case QPainterPath::LineToElement:
            addLine(lastPoint, e);
            lastPoint = e;
            break;
        case QPainterPath::CurveToElement: {
            // A curve takes three elements: this one holds the first control point, the next two
            // the second and the end, hence the extra steps of i.
            const QPointF control2 = path.elementAt(++i);
            const QPointF end = path.elementAt(++i);
            addCurve(lastPoint, e, control2, end);
            lastPoint = end;
            break;
        }
        default:
            break;
        }
    }
    // The last subpath has no move after it to close it.
    if (lastPoint != lastStart)
        addLine(lastPoint, lastStart);

    const bool winding = path.fillRule() == Qt::WindingFill;
    const auto inside = [winding](int w) { return winding ? w != 0 : (w % 2) != 0; };
    for (int index = 0; index < rows; ++index) {
        QVector<Crossing> &row = crossings[index];
        if (!rect.contains(QPointF(rect.x(), row0 + index)) || row.isEmpty())
            continue;
        std::sort(row.begin(), row.end(),
                  [](const Crossing &a, const Crossing &b) { return a.threshold < b.threshold; });
        QVector<Span> &spans = rowSpans[index];
        const auto emitRun = [&](int from, int to, int w) {
            if (!inside(w))
                return;
            // Cut to the columns that pass the rectangle test; a run wholly outside them vanishes.
            from = std::max(from, firstOkColumn);
            to = std::min(to, lastOkColumn + 1);
            if (from >= to)
                return;
            // Under the winding rule the sum can go from 1 to 2 without leaving the shape; joining
            // such runs keeps the spans apart from each other.
            if (!spans.isEmpty() && spans.last().end == from)
                spans.last().end = to;
            else
                spans.append({from, to});
        };
        // With columns 0 to 9 and crossings at 3 (+1) and 7 (-1), the sum is 0 up to column 3, 1
        // up to 7 and 0 after it, which leaves the single span {3, 7}, columns 3 to 6.
        int w = 0;
        int start = firstOkColumn;
        int k = 0;
        while (k < row.size() && row[k].threshold <= start)
            w += row[k++].direction;
        while (k < row.size()) {
            const int threshold = row[k].threshold;
            emitRun(start, threshold, w);
            // Crossings at one threshold are summed together, so their order after sorting does
            // not matter.
            while (k < row.size() && row[k].threshold == threshold)
                w += row[k++].direction;
            start = threshold;
        }
        emitRun(start, lastOkColumn + 1, w);
        row = QVector<Crossing>();
    }
    crossings.clear();
}

int InsideScan::clampedThreshold(double x) const
{
    // A pixel px lies right of the crossing when x <= px, that is px >= ceil(x).
    const double c = std::ceil(x);
    if (std::isnan(c))
        return column0 + columns; // never counted, as x <= px fails for it
    // Clamped while still a double, so the cast stays in range. A crossing left of the grid counts
    // for all its columns, one past the right edge for none.
    if (c <= column0)
        return column0;
    if (c >= column0 + columns)
        return column0 + columns;
    return int(c);
}

void InsideScan::addLine(const QPointF &p1, const QPointF &p2)
{
    double x1 = p1.x();
    double y1 = p1.y();
    double x2 = p2.x();
    double y2 = p2.y();
    int direction = 1;
    if (qFuzzyCompare(y1, y2))
        return; // horizontal edges do not cross a scan line
    // Ordered by y for the half-open test below; direction keeps which way the edge ran.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        direction = -1;
    }
    const int rows = crossings.size();
    // Limiting the rows to the grid keeps the index into crossings valid, and from <= to stops an
    // edge wholly outside it. An edge from y 1.5 to 4 crosses rows 2 and 3 only.
    const double from = std::max(std::floor(y1), double(row0));
    const double to = std::min(std::ceil(y2), double(row0 + rows - 1));
    for (int py = int(from); py <= int(to) && from <= to; ++py) {
        const double y = py;
        if (y >= y1 && y < y2) {
            const double x = x1 + ((x2 - x1) / (y2 - y1)) * (y - y1);
            crossings[py - row0].append({clampedThreshold(x), direction});
        }
    }
}

void InsideScan::addCurve(const QPointF &p1, const QPointF &p2, const QPointF &p3,
                          const QPointF &p4)
{
    const CubicSegment curve = CubicSegment::fromPoints(p1, p2, p3, p4);
    double left, top, width, height;
    curve.bounds(left, top, width, height);
    const int rows = crossings.size();
    const double from = std::max(std::floor(top), double(row0));
    const double to = std::min(std::ceil(top + height), double(row0 + rows - 1));
    for (int py = int(from); py <= int(to) && from <= to; ++py) {
        QVector<Crossing> &row = crossings[py - row0];
        curveCrossings(curve, double(py), 0, [&](double x, int direction) {
            row.append({clampedThreshold(x), direction});
        });
    }
}

bool InsideScan::contains(int column, int row) const
{
    const int index = row - row0;
    if (index < 0 || index >= rowSpans.size())
        return false;
    const QVector<Span> &spans = rowSpans.at(index);
    // Finds the first span that begins right of the column, so only the one before it can hold the
    // column. With {3, 7} and {9, 12}, column 8 leads to {3, 7}, which ends too early.
    const auto it = std::upper_bound(spans.begin(), spans.end(), column,
                                     [](int c, const Span &s) { return c < s.begin; });
    return it != spans.begin() && column < (it - 1)->end;
}

qint64 InsideScan::insideCount() const
{
    qint64 count = 0;
    for (const QVector<Span> &spans : rowSpans)
        for (const Span &s : spans)
            count += s.end - s.begin;
    return count;
}
