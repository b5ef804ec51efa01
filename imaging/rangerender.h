#ifndef RANGERENDER_H
#define RANGERENDER_H

#include "temperaturerange.h"

#include <QByteArray>
#include <QImage>

// The temperature matrix (width x height signed 16-bit little-endian tenths of
// a degree Celsius) through palette `palette` on a fixed scale, as an opaque
// Format_RGB32 picture of the matrix's size; a null image when the data does
// not match the size. Unknown palettes render as renderPalette renders them.
QImage renderRange(const QByteArray &temperatures, int width, int height, int palette,
                   const TemperatureRange &range);

#endif // RANGERENDER_H
