/*
 * Picks one extreme of the statistics and formats it in the given unit.
 */
#include "formatminmax.h"

#include "formattemperature.h"

QString formatMinMax(const ThermalMinMax &stats, bool useMin, int unit)
{
    return formatTemperature(useMin ? stats.minTemp : stats.maxTemp, unit);
}
