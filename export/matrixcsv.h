#ifndef MATRIXCSV_H
#define MATRIXCSV_H

#include "formattemperature.h"
#include "rawmatrix.h"

#include <QByteArray>

// The matrix as text: one matrix row per line, cells separated by commas,
// each reading in the unit with one decimal and a '.' whatever the locale,
// exactly as the viewer prints it but without the sign. No header, so that
// numpy, spreadsheets and GIS tools take it as a plain grid. Empty for an
// empty matrix or one too large for a single text.
QByteArray matrixCsv(const RawMatrix &matrix, TempUnit unit);

#endif // MATRIXCSV_H
