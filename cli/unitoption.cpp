/*
 * Translates between the letters of the option and the unit values. parse() and name() mirror each
 * other, so a new unit belongs in both.
 */
#include "unitoption.h"

QString UnitOption::description()
{
    return QStringLiteral("Unit of the temperatures: c (Celsius, the default), f (Fahrenheit) "
                          "or k (Kelvin).");
}

bool UnitOption::parse(const QString &text, TempUnit &unit)
{
    // F and f are the same. On any other text the caller's unit is left as it was.
    const QString key = text.toLower();
    if (key == QLatin1String("c"))
        unit = TempUnit::Celsius;
    else if (key == QLatin1String("f"))
        unit = TempUnit::Fahrenheit;
    else if (key == QLatin1String("k"))
        unit = TempUnit::Kelvin;
    else
        return false;
    return true;
}

QString UnitOption::name(TempUnit unit)
{
    switch (unit) {
    case TempUnit::Fahrenheit:
        return QStringLiteral("f");
    case TempUnit::Kelvin:
        return QStringLiteral("k");
    default:
        return QStringLiteral("c");
    }
}
