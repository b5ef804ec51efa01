#ifndef MATRIXTIFF_H
#define MATRIXTIFF_H

#include "formattemperature.h"
#include "rawmatrix.h"

#include <QByteArray>

// The matrix as a single-channel 32-bit floating-point TIFF of width x height
// pixels, each the cell's reading in the unit (converted as the viewer's text
// is, without its rounding), uncompressed, the unit named in the image
// description. Empty for an empty matrix or when libtiff fails.
QByteArray matrixTiff(const RawMatrix &matrix, TempUnit unit);

#endif // MATRIXTIFF_H
