/*
 * Picks an encoder by the file name's suffix, builds the complete file in memory and hands it to
 * saveBytes. An empty matrix, an unknown suffix or a failed encoding returns through the failure
 * lambda before the disk is touched; from then on saveBytes fills in error itself.
 */
#include "matrixexport.h"

#include "matrixcsv.h"
#include "matrixtiff.h"
#include "savebytes.h"

#include <QFileInfo>

MatrixFormat matrixFormatFor(const QString &path)
{
    // Only the part after the last dot counts, so "scan.csv.tif" is a TIFF.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return MatrixFormat::Csv;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return MatrixFormat::Tiff;
    return MatrixFormat::Unknown;
}

bool writeMatrix(const QString &path, const RawMatrix &matrix, TempUnit unit, QString *error)
{
    const auto failure = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("cannot write '%1': %2").arg(path, why);
        return false;
    };
    if (matrix.isEmpty())
        return failure(QStringLiteral("there is no temperature matrix"));
    QByteArray bytes;
    switch (matrixFormatFor(path)) {
    case MatrixFormat::Csv:
        bytes = matrixCsv(matrix, unit);
        break;
    case MatrixFormat::Tiff:
        bytes = matrixTiff(matrix, unit);
        break;
    case MatrixFormat::Unknown:
        return failure(QStringLiteral("the name ends neither in .csv nor in .tif"));
    }
    // The encoders report failure only by an empty array, and the matrix is known not to be empty
    // here.
    if (bytes.isEmpty())
        return failure(QStringLiteral("the matrix could not be encoded"));
    return saveBytes(path, bytes, error);
}
