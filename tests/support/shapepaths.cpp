/*
 * Wraps QPainterPath so that each shape comes back as one ready path in the coordinates given.
 */
#include "shapepaths.h"

namespace ShapePaths {

QPainterPath line(const QPointF &a, const QPointF &b)
{
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

QPainterPath rect(const QRectF &r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

QPainterPath ellipse(const QRectF &r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath polygon(const QList<QPointF> &points, bool close)
{
    // The first point starts the path, so the list must not be empty.
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    if (close)
        path.closeSubpath();
    return path;
}

} // namespace ShapePaths
