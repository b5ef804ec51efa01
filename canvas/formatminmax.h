#ifndef FORMATMINMAX_H
#define FORMATMINMAX_H

#include "thermalminmax.h"

#include <QString>

// Label text of a shape: its minimum when useMin is set, else its maximum.
QString formatMinMax(const ThermalMinMax &stats, bool useMin, int unit);

#endif // FORMATMINMAX_H
