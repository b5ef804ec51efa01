/*
 * Builds shapes of either kind and copies them through one assignment, which the copy constructor
 * shares.
 */
#include "drawpath.h"

DrawPath::DrawPath(QObject *parent) : QObject(parent) {}

DrawPath::DrawPath(const QPainterPath &path) : QObject(nullptr), type(PathShape), path(path) {}

DrawPath::DrawPath(const QPoint &cell) : QObject(nullptr), type(PointShape), point(cell) {}

// QObject has no copy of its own, so a copy starts without a parent.
DrawPath::DrawPath(const DrawPath &other) : QObject(nullptr)
{
    *this = other;
}

DrawPath &DrawPath::operator=(const DrawPath &other)
{
    type = other.type;
    path = other.path;
    point = other.point;
    minMax = other.minMax;
    measurement = other.measurement;
    return *this;
}

DrawPath::~DrawPath() = default;
