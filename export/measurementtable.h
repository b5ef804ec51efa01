#ifndef MEASUREMENTTABLE_H
#define MEASUREMENTTABLE_H

#include "formattemperature.h"
#include "measurementrow.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The measured shapes as a table with a header row: number, kind, cells,
// mean, standard deviation, maximum with its column and row, minimum with its
// column and row. Temperatures in the unit without its sign (the header names
// it), '.' as decimal separator whatever the locale; the maximum and minimum
// as the overlay prints them.
class MeasurementTable
{
public:
    // As the window's language index: 0 Chinese, 1 English.
    enum class Language { Chinese = 0, English = 1 };

    // For the clipboard: tab-separated, one line per shape.
    static QString tabSeparated(const QList<MeasurementRow> &rows, TempUnit unit,
                                Language language);
    // The same as comma-separated values, followed by a blank line and one
    // row per line shape with its profile: the shape's number, a label, then
    // the readings from the line's start.
    static QString csv(const QList<MeasurementRow> &rows, TempUnit unit, Language language);
    // csv() as the bytes of a file: UTF-8 with a byte-order mark, which
    // spreadsheet programs need to read the Chinese header and the unit sign.
    static QByteArray csvFile(const QList<MeasurementRow> &rows, TempUnit unit, Language language);

    // How the table prints a mean and a standard deviation given in degrees
    // Celsius: in the unit with two decimals, as they sum up many readings.
    // An SD is a difference of temperatures: scaled to the unit, never offset.
    static QString meanText(double celsius, TempUnit unit);
    static QString sdText(double degrees, TempUnit unit);
};

#endif // MEASUREMENTTABLE_H
