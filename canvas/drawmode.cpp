/*
 * Maps the active drawing tool to its shape kind; the point tool, and a value outside the
 * enumerators, give Point.
 */
#include "drawmode.h"

#include "shapemeasurement.h"

ShapeKind shapeKindOf(DrawMode mode)
{
    switch (mode) {
    case DrawMode::Line:
        return ShapeKind::Line;
    case DrawMode::Rect:
        return ShapeKind::Rectangle;
    case DrawMode::Oval:
        return ShapeKind::Oval;
    case DrawMode::Irregular:
        return ShapeKind::Polygon;
    case DrawMode::Point:
        break;
    }
    return ShapeKind::Point;
}
