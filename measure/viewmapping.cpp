#include "viewmapping.h"

#include <algorithm>

namespace {

// Proportional scaling of one coordinate, division first, truncated. At one
// pixel per cell a position is its own cell: the division alone can land it
// one cell short (123 / 240 * 240 is just below 123).
int scaleCoordinate(double value, int from, int to)
{
    if (from == to)
        return int(value);
    return int(value / from * to);
}

} // namespace

QSize ViewMapping::fit(const QSize &picture, const QSize &area)
{
    const double sx = double(area.width()) / picture.width();
    const double sy = double(area.height()) / picture.height();
    const double s = std::min(sx, sy);
    return QSize(int(picture.width() * s), int(picture.height() * s));
}

QPoint ViewMapping::toMatrix(const QPointF &pixel) const
{
    if (!hasCanvas())
        return QPoint();
    return QPoint(scaleCoordinate(pixel.x(), canvas.width(), matrix.width()),
                  scaleCoordinate(pixel.y(), canvas.height(), matrix.height()));
}

QPoint ViewMapping::toCanvas(const QPointF &cell) const
{
    if (matrix.width() <= 0 || matrix.height() <= 0)
        return QPoint();
    return QPoint(scaleCoordinate(cell.x(), matrix.width(), canvas.width()),
                  scaleCoordinate(cell.y(), matrix.height(), canvas.height()));
}

QPoint ViewMapping::deviceToCanvas(int x, int y) const
{
    return QPoint(int(x / double(DeviceGridWidth) * canvas.width()),
                  int(y / double(DeviceGridHeight) * canvas.height()));
}
