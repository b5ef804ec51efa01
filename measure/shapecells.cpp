#include "shapecells.h"

#include "insidescan.h"
#include "outlinewalk.h"

#include <QVector>

QList<QPoint> ShapeCells::of(const QPainterPath &path, bool outlineOnly, const ViewMapping &mapping)
{
    QList<QPoint> cells;
    if (path.isEmpty() || !mapping.hasCanvas())
        return cells;

    const QVector<QPointF> outline = OutlineWalk::samples(path);
    const InsideScan scan(outlineOnly ? QPainterPath() : path);
    cells.reserve(int(outline.size() + scan.insideCount()));
    for (const QPointF &p : outline)
        cells.append(mapping.toMatrix(p));
    if (outlineOnly)
        return cells;

    // The mapping scales each axis on its own, so columns and rows are mapped
    // once; the interior is listed column by column, top to bottom.
    const int columns = scan.columnCount();
    const int rows = scan.rowCount();
    QVector<int> columnCell(columns);
    for (int c = 0; c < columns; ++c)
        columnCell[c] = mapping.toMatrix(QPointF(scan.firstColumn() + c, 0)).x();
    QVector<int> rowCell(rows);
    for (int r = 0; r < rows; ++r)
        rowCell[r] = mapping.toMatrix(QPointF(0, scan.firstRow() + r)).y();
    QVector<int> next(rows, 0);
    for (int c = 0; c < columns; ++c) {
        const int px = scan.firstColumn() + c;
        for (int r = 0; r < rows; ++r) {
            const QVector<InsideScan::Span> &spans = scan.spans(r);
            int &k = next[r];
            while (k < spans.size() && spans[k].end <= px)
                ++k;
            if (k < spans.size() && spans[k].begin <= px)
                cells.append(QPoint(columnCell[c], rowCell[r]));
        }
    }
    return cells;
}
