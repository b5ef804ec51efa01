#ifndef SUMMARYTABLE_H
#define SUMMARYTABLE_H

#include "formattemperature.h"
#include "parseentiy.h"
#include "shapeargument.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The --summary of a batch as comma-separated values, one row per input: its
// position in the batch, path, whether it was usable and why not, device name
// and serial, capture time, emissivity, the matrix's hottest, coldest and
// centre reading with their cells, and for every shape its cell count, mean,
// standard deviation and hottest and coldest spot with their cells.
// Temperatures in the unit, '.' as decimal point whatever the locale.
class SummaryTable
{
public:
    SummaryTable(const QList<ShapeArgument> &shapes, TempUnit unit);

    // The first line of a file: a byte-order mark, which spreadsheet programs
    // need to read the unit sign, and the column names.
    QByteArray header() const;
    // A file that was read: everything it holds; problem is what could not
    // be done with it (empty when everything was).
    QByteArray row(int position, const QString &path, const ParseEntiy &entiy,
                   const QString &problem) const;
    // A file that could not be read, or whose outputs were refused.
    QByteArray unreadRow(int position, const QString &path, const QString &problem) const;

    // A field as CSV carries it: quoted when it holds a comma, a quote or a
    // line break, quotes doubled.
    static QString field(const QString &text);
    // Text from a file or a path: a leading =, +, -, @, tab or carriage return
    // gets an apostrophe first, so that a spreadsheet shows it rather than
    // running it as a formula.
    static QString textField(const QString &text);

private:
    QByteArray line(QStringList fields) const;
    int columnCount() const;

    QList<ShapeArgument> shapes;
    TempUnit unit;
};

#endif // SUMMARYTABLE_H
