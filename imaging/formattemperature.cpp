#include "formattemperature.h"

QString formatTemperature(float celsius, int unit)
{
    const double d = celsius;
    double value = 0.0;
    QString pattern;
    switch (unit) {
    case int(TempUnit::Celsius):
        value = d;
        pattern = QStringLiteral("%1\u2103");
        break;
    case int(TempUnit::Fahrenheit):
        value = d * 1.8 + 32.0;
        pattern = QStringLiteral("%1\u2109");
        break;
    case int(TempUnit::Kelvin):
        value = d + 273.15;
        pattern = QStringLiteral("%1K");
        break;
    default:
        return QString();
    }
    return pattern.arg(QString::number(value, 'f', 1));
}
