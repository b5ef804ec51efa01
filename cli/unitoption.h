#ifndef UNITOPTION_H
#define UNITOPTION_H

#include "formattemperature.h"

#include <QString>

// --unit of the commands that print temperatures: c, f or k.
class UnitOption
{
public:
    static QString description();
    // False for anything but c, f and k (in either case).
    static bool parse(const QString &text, TempUnit &unit);
    static QString name(TempUnit unit);
};

#endif // UNITOPTION_H
