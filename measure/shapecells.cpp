/*
 * Turns a painter path into matrix cells: outline samples come first, in the order the walk
 * returns them, then the interior pixels found by the scan. Both public methods run collect() and
 * differ only in whether positions off the canvas are dropped before they are mapped.
 */
#include "shapecells.h"

#include "insidescan.h"
#include "outlinewalk.h"

#include <QVector>
#include <algorithm>
#include <limits>

namespace {

QList<QPoint> collect(const QPainterPath &path, bool outlineOnly, const ViewMapping &mapping,
                      bool clip)
{
    QList<QPoint> cells;
    if (path.isEmpty() || !mapping.hasCanvas())
        return cells;

    const QSize canvas = mapping.canvasSize();
    const QVector<QPointF> outline = OutlineWalk::samples(path);
    const InsideScan scan(outlineOnly ? QPainterPath() : path);
    qint64 inside = scan.insideCount();
    // Clipping leaves at most one interior entry per canvas pixel, so a shape reaching far past
    // the canvas does not inflate the reservation.
    if (clip)
        inside = std::min(inside, qint64(canvas.width()) * canvas.height());
    cells.reserve(int(std::min<qint64>(outline.size() + inside, std::numeric_limits<int>::max())));
    for (const QPointF &p : outline) {
        // The negated form also drops a NaN coordinate, for which every comparison is false.
        if (clip &&
            !(p.x() >= 0 && p.y() >= 0 && p.x() < canvas.width() && p.y() < canvas.height()))
            continue;
        cells.append(mapping.toMatrix(p));
    }
    if (outlineOnly)
        return cells;

    // The mapping scales each axis on its own, so columns and rows are mapped
    // once; the interior is listed column by column, top to bottom.
    int firstColumn = 0;
    int endColumn = scan.columnCount();
    int firstRow = 0;
    int endRow = scan.rowCount();
    if (clip) {
        // Loop indices count from the scan's first column: a scan starting at -5 on a 240 pixel
        // wide canvas runs from index 5 to at most 245. The start is bounded by the old end first,
        // so the second clamp gets a valid range and a shape wholly outside yields empty loops.
        firstColumn = std::clamp(-scan.firstColumn(), 0, endColumn);
        endColumn = std::clamp(canvas.width() - scan.firstColumn(), firstColumn, endColumn);
        firstRow = std::clamp(-scan.firstRow(), 0, endRow);
        endRow = std::clamp(canvas.height() - scan.firstRow(), firstRow, endRow);
    }
    const int rows = scan.rowCount();
    QVector<int> columnCell(scan.columnCount());
    for (int c = firstColumn; c < endColumn; ++c)
        columnCell[c] = mapping.toMatrix(QPointF(scan.firstColumn() + c, 0)).x();
    QVector<int> rowCell(rows);
    for (int r = firstRow; r < endRow; ++r)
        rowCell[r] = mapping.toMatrix(QPointF(0, scan.firstRow() + r)).y();
    QVector<int> next(rows, 0);
    for (int c = firstColumn; c < endColumn; ++c) {
        const int px = scan.firstColumn() + c;
        for (int r = firstRow; r < endRow; ++r) {
            const QVector<InsideScan::Span> &spans = scan.spans(r);
            // px only grows, so a row's cursor never has to move back and its spans are passed
            // once instead of searched for each pixel. This needs the spans of a row ordered left
            // to right; the end is exclusive, so begin 3 and end 5 cover pixels 3 and 4.
            int &k = next[r];
            while (k < spans.size() && spans[k].end <= px)
                ++k;
            if (k < spans.size() && spans[k].begin <= px)
                cells.append(QPoint(columnCell[c], rowCell[r]));
        }
    }
    return cells;
}

} // namespace

QList<QPoint> ShapeCells::of(const QPainterPath &path, bool outlineOnly, const ViewMapping &mapping)
{
    return collect(path, outlineOnly, mapping, false);
}

QList<QPoint> ShapeCells::within(const QPainterPath &path, bool outlineOnly,
                                 const ViewMapping &mapping)
{
    return collect(path, outlineOnly, mapping, true);
}
