#ifndef FORMATTEMPERATURE_H
#define FORMATTEMPERATURE_H

#include <QString>

// Temperature unit; also the index of the unit selector.
enum class TempUnit { Celsius = 0, Fahrenheit = 1, Kelvin = 2 };

// The one way a temperature in degrees Celsius becomes text: the value in the
// unit with one decimal and the unit's sign; empty for an unknown unit.
QString formatTemperature(float celsius, int unit);

#endif // FORMATTEMPERATURE_H
