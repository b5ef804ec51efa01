#ifndef RANGELEGEND_H
#define RANGELEGEND_H

#include "temperaturerange.h"

#include <QImage>

// The picture with the scale bar of its range to the right: the palette from
// the range's high end at the top to its low end at the bottom, each end's
// temperature written beside it, on black. The bar and the text grow with the
// picture's height. Writing text needs fonts, so a QGuiApplication must exist.
QImage withLegend(const QImage &picture, int palette, const TemperatureRange &range);

// The palette entry shown in row `row` of a bar `rows` high: the last entry at
// the top, the first at the bottom, evenly spread and rounded between them.
int legendEntry(int row, int rows);

#endif // RANGELEGEND_H
