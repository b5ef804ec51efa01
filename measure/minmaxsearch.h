#ifndef MINMAXSEARCH_H
#define MINMAXSEARCH_H

#include "meanmatrix.h"
#include "thermalminmax.h"

#include <QList>
#include <QPoint>

// Hottest and coldest of the cells by their 3 x 3 means: the last cell that
// reaches the maximum and the first that holds the minimum; all zero for no
// cells. deviceUnit is the unit setting of the file, carried along.
ThermalMinMax findMinMax(const QList<QPoint> &cells, const MeanMatrix &means, int deviceUnit);

#endif // MINMAXSEARCH_H
