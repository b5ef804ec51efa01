#ifndef OUTLINEWALK_H
#define OUTLINEWALK_H

#include <QPainterPath>
#include <QVector>

// The points of a path every 0.1 pixel of its length, as
// pointAtPercent(percentAtLength(d)) gives them for d = 0, 0.1, 0.2, ... while
// d stays below length(), found in one walk instead of two walks of the whole
// path per point. Straight pieces come out bit for bit as the painter path
// gives them. On a curve the point lies at the same share of the curve's arc
// length as the painter path's own iterative estimate aims for; the two can be
// a few hundredths of a pixel apart.
class OutlineWalk
{
public:
    static QVector<QPointF> samples(const QPainterPath &path);
};

#endif // OUTLINEWALK_H
