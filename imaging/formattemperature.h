#ifndef FORMATTEMPERATURE_H
#define FORMATTEMPERATURE_H

#include <QString>

// Temperature unit; also the index of the unit selector.
enum class TempUnit { Celsius = 0, Fahrenheit = 1, Kelvin = 2 };

// The one way a temperature in degrees Celsius becomes text: the value in the
// unit with one decimal and the unit's sign; empty for an unknown unit.
QString formatTemperature(float celsius, int unit);

// The number of formatTemperature alone, without the sign; empty for an
// unknown unit. For numbers that leave the program as data.
QString formatTemperatureNumber(float celsius, int unit);

// A temperature in degrees Celsius in the unit, converted as the text is;
// unchanged for an unknown unit.
double temperatureInUnit(double celsius, int unit);

// The unit's sign as formatTemperature appends it; empty for an unknown unit.
QString temperatureUnitSign(int unit);

#endif // FORMATTEMPERATURE_H
