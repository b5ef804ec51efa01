/*
 * Turns a Celsius temperature into a number or text in a chosen unit. formatTemperature joins the
 * number and the sign, and the number comes from temperatureInUnit, so text and plain values share
 * one conversion.
 */
#include "formattemperature.h"

namespace {

bool knownUnit(int unit)
{
    return unit >= int(TempUnit::Celsius) && unit <= int(TempUnit::Kelvin);
}

} // namespace

QString formatTemperature(float celsius, int unit)
{
    if (!knownUnit(unit))
        return QString();
    return formatTemperatureNumber(celsius, unit) + temperatureUnitSign(unit);
}

QString formatTemperatureNumber(float celsius, int unit)
{
    // Without this check an unknown unit would print the Celsius value, which temperatureInUnit
    // passes through.
    if (!knownUnit(unit))
        return QString();
    return QString::number(temperatureInUnit(celsius, unit), 'f', 1);
}

double temperatureInUnit(double celsius, int unit)
{
    switch (unit) {
    case int(TempUnit::Fahrenheit):
        // 25 becomes 25 * 1.8 + 32 = 77.
        return celsius * 1.8 + 32.0;
    case int(TempUnit::Kelvin):
        return celsius + 273.15;
    default:
        return celsius;
    }
}

QString temperatureUnitSign(int unit)
{
    switch (unit) {
    case int(TempUnit::Celsius):
        return QStringLiteral("\u2103");
    case int(TempUnit::Fahrenheit):
        return QStringLiteral("\u2109");
    case int(TempUnit::Kelvin):
        return QStringLiteral("K");
    default:
        return QString();
    }
}
