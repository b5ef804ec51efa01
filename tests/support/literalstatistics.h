#ifndef LITERALSTATISTICS_H
#define LITERALSTATISTICS_H

#include "parseentiy.h"
#include "thermalminmax.h"

#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <functional>

// Shape statistics computed the plain way: every cell mean read from the raw
// matrix, the outline sampled with pointAtPercent(percentAtLength(d)) and the
// interior tested pixel by pixel with QPainterPath::contains. Far too slow for
// the interface thread; kept as the reference the fast canvas code is checked
// against.
class LiteralStatistics
{
public:
    using CellMapper = std::function<QPoint(const QPointF &)>;

    static float cellValue(const ParseEntiy &entiy, const QPoint &cell);
    static QList<QPointF> outlineSamples(const QPainterPath &path);
    static QList<QPoint> interiorPixels(const QPainterPath &path);
    static QList<QPoint> cellsOf(const QPainterPath &path, bool outlineOnly,
                                 const CellMapper &toCell);
    static ThermalMinMax computeMinMax(const ParseEntiy &entiy, const QList<QPoint> &cells);

    // Area statistics of the distinct cells inside the matrix, in the order
    // first listed: each raw reading in double precision, the mean as their
    // sum over their count, the population SD from the deviations from it.
    struct Area
    {
        QList<QPoint> cells;
        QList<double> readings;
        double mean = 0.0;
        double sd = 0.0;
    };
    static Area areaStatistics(const ParseEntiy &entiy, const QList<QPoint> &cells);
};

#endif // LITERALSTATISTICS_H
