#ifndef TEMPERATURERANGE_H
#define TEMPERATURERANGE_H

#include "formattemperature.h"

#include <QByteArray>
#include <QtGlobal>

// A fixed temperature scale for the palette: low takes a palette's first
// colour, high its last, both in degrees of unit. A reading t in the unit
// takes entry floor((t - low) / (high - low) * 255 + 0.5), clamped to 0..255;
// when low equals high (a scale found in a matrix of one temperature),
// readings above it take the last entry and all others the first.
class TemperatureRange
{
public:
    TemperatureRange() = default;
    // low must not lie above high.
    TemperatureRange(double low, double high, TempUnit unit);

    // From a matrix's lowest and highest reading in tenths of a degree Celsius.
    static TemperatureRange fromTenths(qint16 lowest, qint16 highest, TempUnit unit);

    double low() const { return lowEnd; }
    double high() const { return highEnd; }
    TempUnit unit() const { return tempUnit; }

    // The palette entry of a reading in tenths of a degree Celsius.
    int paletteIndex(qint16 tenths) const;

private:
    double lowEnd = 0.0;
    double highEnd = 0.0;
    TempUnit tempUnit = TempUnit::Celsius;
};

// The lowest and highest reading of a matrix of width x height signed 16-bit
// little-endian tenths; false when the data does not match the size.
bool matrixLimits(const QByteArray &data, int width, int height, qint16 &lowest, qint16 &highest);

#endif // TEMPERATURERANGE_H
