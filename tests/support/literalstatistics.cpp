/*
 * Computes shape statistics straight from their definitions. A path becomes outline samples and
 * interior pixels, cellsOf maps them to matrix cells through the caller's function, and the cell
 * list then goes to one of two evaluations. computeMinMax compares cell means from
 * MeanMatrix::directMean, while areaStatistics reads the raw tenths and drops repeated or outside
 * cells.
 */
#include "literalstatistics.h"

#include "meanmatrix.h"

#include <QSet>
#include <QtEndian>
#include <cmath>

float LiteralStatistics::cellValue(const ParseEntiy &entiy, const QPoint &cell)
{
    return MeanMatrix::directMean(entiy.tempData, entiy.tempWidth, entiy.tempHeight, cell.x(),
                                  cell.y());
}

QList<QPointF> LiteralStatistics::outlineSamples(const QPainterPath &path)
{
    QList<QPointF> samples;
    if (path.isEmpty())
        return samples;
    const double length = path.length();
    // Steps of 0.1 along the path, end point excluded: a length of 0.25 gives samples at 0, 0.1
    // and 0.2.
    for (double d = 0.0; d < length; d += 0.1)
        samples.append(path.pointAtPercent(path.percentAtLength(d)));
    return samples;
}

QList<QPoint> LiteralStatistics::interiorPixels(const QPainterPath &path)
{
    QList<QPoint> pixels;
    if (path.isEmpty())
        return pixels;
    const QRectF r = path.controlPointRect();
    // int() cuts toward zero, so a rectangle from 1.5 with width 3 tries 1 to 4; contains then
    // rejects pixel 1.
    for (int px = int(r.x()); px < r.x() + r.width(); ++px)
        for (int py = int(r.y()); py < r.y() + r.height(); ++py)
            if (path.contains(QPointF(px, py)))
                pixels.append(QPoint(px, py));
    return pixels;
}

QList<QPoint> LiteralStatistics::cellsOf(const QPainterPath &path, bool outlineOnly,
                                         const CellMapper &toCell)
{
    QList<QPoint> cells;
    for (const QPointF &p : outlineSamples(path))
        cells.append(toCell(p));
    if (outlineOnly)
        return cells;
    // The list keeps duplicates and puts outline cells first; computeMinMax settles ties by that
    // order.
    for (const QPoint &p : interiorPixels(path))
        cells.append(toCell(QPointF(p)));
    return cells;
}

ThermalMinMax LiteralStatistics::computeMinMax(const ParseEntiy &entiy, const QList<QPoint> &cells)
{
    ThermalMinMax result;
    if (cells.isEmpty())
        return result;
    result.maxTemp = result.minTemp = cellValue(entiy, cells.first());
    result.maxPos = result.minPos = cells.first();
    for (const QPoint &cell : cells) {
        const float v = cellValue(entiy, cell);
        // Of equal values the last listed wins the maximum and the first the minimum: 20, 25, 25
        // puts maxPos on the third cell.
        if (v >= result.maxTemp) {
            result.maxTemp = v;
            result.maxPos = cell;
        }
        if (v < result.minTemp) {
            result.minTemp = v;
            result.minPos = cell;
        }
    }
    result.deviceUnit = entiy.info.deviceUnit;
    return result;
}

LiteralStatistics::Area LiteralStatistics::areaStatistics(const ParseEntiy &entiy,
                                                          const QList<QPoint> &cells)
{
    Area area;
    QSet<qint64> seen;
    for (const QPoint &cell : cells) {
        // Only cells inside the matrix enter seen, since keys are unique only there: at width 4,
        // (5, 0) and (1, 1) both give 5.
        const qint64 key = qint64(cell.y()) * entiy.tempWidth + cell.x();
        if (cell.x() < 0 || cell.y() < 0 || cell.x() >= entiy.tempWidth ||
            cell.y() >= entiy.tempHeight || seen.contains(key))
            continue;
        seen.insert(key);
        const int offset = 2 * (cell.y() * entiy.tempWidth + cell.x());
        const qint16 tenths = qFromLittleEndian<qint16>(
            reinterpret_cast<const uchar *>(entiy.tempData.constData()) + offset);
        area.cells.append(cell);
        area.readings.append(tenths / 10.0);
    }
    if (area.readings.isEmpty())
        return area;
    double sum = 0.0;
    for (const double r : area.readings)
        sum += r;
    area.mean = sum / area.readings.size();
    double squares = 0.0;
    for (const double r : area.readings)
        squares += (r - area.mean) * (r - area.mean);
    // Readings 1.0 and 3.0 give mean 2.0, squares 2.0 and SD 1.0.
    area.sd = std::sqrt(squares / area.readings.size());
    return area;
}
