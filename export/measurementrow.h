#ifndef MEASUREMENTROW_H
#define MEASUREMENTROW_H

#include "drawpath.h"
#include "parseentiy.h"
#include "shapemeasurement.h"
#include "thermalminmax.h"

#include <QList>

// One shape as the measurement table lists it: its area statistics and the
// hottest and coldest spot the overlay paints for it (3 x 3 means).
struct MeasurementRow
{
    ShapeMeasurement measurement;
    ThermalMinMax extremes;

    // The canvas's shapes in drawing order. A point has no stored extremes;
    // both are the value the overlay shows for it, the 3 x 3 mean of its cell
    // in entiy's matrix.
    static QList<MeasurementRow> fromShapes(const QList<DrawPath> &shapes, const ParseEntiy &entiy);
};

#endif // MEASUREMENTROW_H
