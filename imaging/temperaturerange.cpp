/*
 * Maps readings to palette entries and finds the extremes a range can be built from. Limits from
 * matrixLimits go through fromTenths into the range's unit, and paletteIndex then converts each
 * reading the same way before placing it between the two ends.
 */
#include "temperaturerange.h"

#include <QtEndian>
#include <cmath>

namespace {

constexpr int LastEntry = 255;

} // namespace

TemperatureRange::TemperatureRange(double low, double high, TempUnit unit)
    : lowEnd(low), highEnd(high), tempUnit(unit)
{
}

TemperatureRange TemperatureRange::fromTenths(qint16 lowest, qint16 highest, TempUnit unit)
{
    return TemperatureRange(temperatureInUnit(lowest / 10.0, int(unit)),
                            temperatureInUnit(highest / 10.0, int(unit)), unit);
}

int TemperatureRange::paletteIndex(qint16 tenths) const
{
    // Converted the way the range's own ends are, so that a matrix's limits
    // land exactly on the first and last entry.
    const double t = temperatureInUnit(tenths / 10.0, int(tempUnit));
    // Also keeps the division below from dividing by zero.
    if (!(highEnd > lowEnd))
        return t > highEnd ? LastEntry : 0;
    // On a scale from 20 to 40, a reading of 30 gives 0.5 * 255 + 0.5 = 128, entry 128.
    const double index = std::floor((t - lowEnd) / (highEnd - lowEnd) * LastEntry + 0.5);
    if (index <= 0.0)
        return 0;
    if (index >= LastEntry)
        return LastEntry;
    return int(index);
}

bool matrixLimits(const QByteArray &data, int width, int height, qint16 &lowest, qint16 &highest)
{
    const qint64 cells = qint64(width) * qint64(height);
    if (width <= 0 || height <= 0 || 2 * cells != qint64(data.size()))
        return false;
    const uchar *bytes = reinterpret_cast<const uchar *>(data.constData());
    // The size check guarantees at least one cell to start from.
    qint16 low = qFromLittleEndian<qint16>(bytes);
    qint16 high = low;
    for (qint64 i = 1; i < cells; ++i) {
        const qint16 t = qFromLittleEndian<qint16>(bytes + 2 * i);
        low = qMin(low, t);
        high = qMax(high, t);
    }
    // Written only on success, so a rejected matrix leaves the caller's values alone.
    lowest = low;
    highest = high;
    return true;
}
