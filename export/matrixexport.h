#ifndef MATRIXEXPORT_H
#define MATRIXEXPORT_H

#include "formattemperature.h"
#include "rawmatrix.h"

#include <QString>

// The file types the matrix can be written as, told by the file name.
enum class MatrixFormat { Unknown, Csv, Tiff };

// ".csv" is text, ".tif" and ".tiff" TIFF, in any letter case.
MatrixFormat matrixFormatFor(const QString &path);

// Writes the matrix in the unit as the name's format asks (see matrixcsv.h
// and matrixtiff.h), through a temporary file renamed at the end. On failure
// error (if given) says why, naming the file.
bool writeMatrix(const QString &path, const RawMatrix &matrix, TempUnit unit, QString *error);

#endif // MATRIXEXPORT_H
