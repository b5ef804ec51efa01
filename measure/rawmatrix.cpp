/*
 * Sizes are checked in 64 bits before any member is set, so a rejected matrix keeps zero columns,
 * which isEmpty() tests.
 */
#include "rawmatrix.h"

#include "parseentiy.h"

RawMatrix::RawMatrix(const QByteArray &data, int width, int height)
{
    if (width <= 0 || height <= 0 || qint64(data.size()) < 2 * qint64(width) * height)
        return;
    this->data = data;
    columns = width;
    rows = height;
}

RawMatrix::RawMatrix(const ParseEntiy &entiy)
    : RawMatrix(entiy.tempData, entiy.tempWidth, entiy.tempHeight)
{
}
