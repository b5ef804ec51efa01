#ifndef SHAPEMEASUREMENT_H
#define SHAPEMEASUREMENT_H

#include "rawmatrix.h"
#include "viewmapping.h"

#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QVector>

// What was drawn; the tools of the canvas and the shapes of calidra-cli.
enum class ShapeKind { Point = 0, Line = 1, Rectangle = 2, Oval = 3, Polygon = 4 };

// Area statistics of one finished shape over the raw matrix cells it covers,
// each distinct cell counted once. Beside the hottest and coldest spot, which
// are 3 x 3 means; these are single readings. Temperatures in degrees Celsius.
class ShapeMeasurement
{
public:
    ShapeKind kind = ShapeKind::Point;
    int cells = 0;          // distinct matrix cells covered
    double mean = 0.0;      // of the cells' readings
    double sd = 0.0;        // population standard deviation, in degrees
    double area = 0.0;      // share of the matrix: cells / (width x height)
    double length = 0.0;    // a line's length in cells (its ends scaled to the matrix)
    QVector<float> profile; // a line's readings from its start, each cell once

    // cells as ShapeCells lists them, repeats and all; cells outside the
    // matrix are left out. path and mapping give a line's length.
    static ShapeMeasurement of(ShapeKind kind, const QPainterPath &path, const QList<QPoint> &cells,
                               const ViewMapping &mapping, const RawMatrix &matrix);
};

#endif // SHAPEMEASUREMENT_H
