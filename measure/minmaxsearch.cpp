/*
 * Scans the cells once, looking up each one's mean and keeping the extremes so far with their
 * positions.
 */
#include "minmaxsearch.h"

ThermalMinMax findMinMax(const QList<QPoint> &cells, const MeanMatrix &means, int deviceUnit)
{
    ThermalMinMax result;
    if (cells.isEmpty())
        return result;
    // Starting from a real cell matters: zeros would win over readings that all lie below or above
    // zero.
    result.maxTemp = result.minTemp = means.value(cells.first().x(), cells.first().y());
    result.maxPos = result.minPos = cells.first();
    for (const QPoint &cell : cells) {
        const float v = means.value(cell.x(), cell.y());
        if (v >= result.maxTemp) {
            result.maxTemp = v;
            result.maxPos = cell;
        }
        if (v < result.minTemp) {
            result.minTemp = v;
            result.minPos = cell;
        }
    }
    result.deviceUnit = deviceUnit;
    return result;
}
