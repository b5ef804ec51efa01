#ifndef SHAPEPATHS_H
#define SHAPEPATHS_H

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The paths of the measuring tools, built as the canvas builds them, for
// tests that measure shapes without a mouse.
namespace ShapePaths {

QPainterPath line(const QPointF &a, const QPointF &b);
QPainterPath rect(const QRectF &r);
QPainterPath ellipse(const QRectF &r);
// A free polygon through the points; closed unless asked otherwise.
QPainterPath polygon(const QList<QPointF> &points, bool close = true);

} // namespace ShapePaths

#endif // SHAPEPATHS_H
