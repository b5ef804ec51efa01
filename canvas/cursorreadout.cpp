/*
 * Builds the two-line tool tip text, the formatted temperature above the cell's column and row, in
 * the wording of the chosen language.
 */
#include "cursorreadout.h"

#include "formattemperature.h"

namespace {

constexpr int English = 1; // the window's language index

} // namespace

QString cursorReadout(float celsius, const QPoint &cell, int unit, int language)
{
    const QString place =
        language == English ? QStringLiteral("Column %1, row %2") : QStringLiteral("列 %1，行 %2");
    return formatTemperature(celsius, unit) + QLatin1Char('\n') + place.arg(cell.x()).arg(cell.y());
}
