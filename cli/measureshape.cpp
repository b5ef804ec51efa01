/*
 * Collects the cells of one shape, drops those off the matrix, and only then works out extremes
 * and statistics, so that both rest on the same trimmed list.
 */
#include "measureshape.h"

#include "minmaxsearch.h"
#include "rawmatrix.h"
#include "shapecells.h"
#include "viewmapping.h"

#include <algorithm>

DrawPath measureShape(const ShapeArgument &shape, const ParseEntiy &entiy, const MeanMatrix &means)
{
    const QSize size(entiy.tempWidth, entiy.tempHeight);
    const ViewMapping mapping(size, size);
    const RawMatrix matrix(entiy);
    QList<QPoint> cells;
    DrawPath drawn;
    if (shape.kind() == ShapeKind::Point) {
        const QPoint p = shape.point();
        if (matrix.contains(p.x(), p.y()))
            cells.append(mapping.toMatrix(p));
        // For a point off the matrix the list is empty and value(0) gives QPoint(0, 0). That
        // position is a mere placeholder; the empty cell list marks the miss.
        drawn = DrawPath(cells.value(0));
    } else {
        drawn = DrawPath(shape.path());
        cells = ShapeCells::within(drawn.path, shape.outlineOnly(), mapping);
    }
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&](const QPoint &c) { return !matrix.contains(c.x(), c.y()); }),
                cells.end());
    drawn.points = cells;
    drawn.minMax = findMinMax(cells, means, entiy.info.deviceUnit);
    drawn.measurement = ShapeMeasurement::of(shape.kind(), drawn.path, cells, mapping, matrix);
    return drawn;
}
