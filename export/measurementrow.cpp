/*
 * Turns drawn shapes into table rows, one per shape and in the same order, taking over the stored
 * measurement and extremes; a point's extremes are computed from the matrix instead.
 */
#include "measurementrow.h"

#include "meanmatrix.h"

QList<MeasurementRow> MeasurementRow::fromShapes(const QList<DrawPath> &shapes,
                                                 const ParseEntiy &entiy)
{
    QList<MeasurementRow> rows;
    for (const DrawPath &shape : shapes) {
        MeasurementRow row;
        row.measurement = shape.measurement;
        if (shape.type == DrawPath::PointShape) {
            const float value =
                MeanMatrix::directMean(entiy.tempData, entiy.tempWidth, entiy.tempHeight,
                                       shape.point.x(), shape.point.y());
            // One value serves as both maximum and minimum, so both positions are the point
            // itself.
            row.extremes.maxPos = row.extremes.minPos = shape.point;
            row.extremes.maxTemp = row.extremes.minTemp = value;
            row.extremes.deviceUnit = entiy.info.deviceUnit;
        } else {
            row.extremes = shape.minMax;
        }
        rows.append(row);
    }
    return rows;
}
