#ifndef DRAWPATH_H
#define DRAWPATH_H

#include "shapemeasurement.h"
#include "thermalminmax.h"

#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPoint>

// One finished measurement shape: an outline in canvas pixels with its
// statistics, or a single matrix cell; either with its area statistics.
class DrawPath : public QObject
{
    Q_OBJECT
public:
    enum Type { PathShape = 0, PointShape = 1 };

    explicit DrawPath(QObject *parent = nullptr);
    explicit DrawPath(const QPainterPath &path);
    explicit DrawPath(const QPoint &cell);
    // Copies leave the cell list behind: it is only needed while the
    // statistics are computed, and can hold hundreds of thousands of cells.
    DrawPath(const DrawPath &other);
    DrawPath &operator=(const DrawPath &other);
    ~DrawPath() override;

    int type = PathShape;
    QPainterPath path;
    QPoint point;
    QList<QPoint> points;
    ThermalMinMax minMax;
    ShapeMeasurement measurement;
};

#endif // DRAWPATH_H
