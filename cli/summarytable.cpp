/*
 * Builds the lines of the summary table. The constructor fixes the shapes and the unit, and
 * header(), row() and unreadRow() all follow them, so every line of one table has the same
 * columns. row() searches the matrix for its extremes and then measures each shape, while
 * unreadRow() pads with blanks. All three end in line(), which quotes the fields through field();
 * text from files and paths goes through textField() before that.
 */
#include "summarytable.h"

#include "meanmatrix.h"
#include "measurementrow.h"
#include "measurementtable.h"
#include "measureshape.h"
#include "rawmatrix.h"

#include <QStringList>

namespace {

// These must match the names in header() and the fields in row(), since unreadRow() pads by them.
// With two shapes a line has 17 + 2 * 9 = 35 columns.
constexpr int FileColumns = 17;
constexpr int ShapeColumns = 9;

QString withUnit(const QString &name, TempUnit unit)
{
    return QStringLiteral("%1 (%2)").arg(name, temperatureUnitSign(int(unit)));
}

QString reading(float celsius, TempUnit unit)
{
    return formatTemperatureNumber(celsius, int(unit));
}

// A cell's reading with its column and row.
QStringList spot(const RawMatrix &matrix, int x, int y, TempUnit unit)
{
    return {reading(matrix.celsius(x, y), unit), QString::number(x), QString::number(y)};
}

} // namespace

SummaryTable::SummaryTable(const QList<ShapeArgument> &shapes, TempUnit unit)
    : shapes(shapes), unit(unit)
{
}

int SummaryTable::columnCount() const
{
    return FileColumns + ShapeColumns * shapes.size();
}

QByteArray SummaryTable::header() const
{
    QStringList names{QStringLiteral("Position"),
                      QStringLiteral("File"),
                      QStringLiteral("Usable"),
                      QStringLiteral("Reason"),
                      QStringLiteral("Device"),
                      QStringLiteral("Serial"),
                      QStringLiteral("Captured"),
                      QStringLiteral("Emissivity"),
                      withUnit(QStringLiteral("Hottest"), unit),
                      QStringLiteral("Hottest X"),
                      QStringLiteral("Hottest Y"),
                      withUnit(QStringLiteral("Coldest"), unit),
                      QStringLiteral("Coldest X"),
                      QStringLiteral("Coldest Y"),
                      withUnit(QStringLiteral("Centre"), unit),
                      QStringLiteral("Centre X"),
                      QStringLiteral("Centre Y")};
    for (const ShapeArgument &shape : shapes) {
        // "rect 20,40,60,30": the option without its dashes, which a
        // spreadsheet would take for a formula.
        const QString name = shape.option().mid(2) + QStringLiteral(": ");
        names << name + QStringLiteral("Cells") << withUnit(name + QStringLiteral("Mean"), unit)
              << withUnit(name + QStringLiteral("SD"), unit)
              << withUnit(name + QStringLiteral("Maximum"), unit) << name + QStringLiteral("Max X")
              << name + QStringLiteral("Max Y") << withUnit(name + QStringLiteral("Minimum"), unit)
              << name + QStringLiteral("Min X") << name + QStringLiteral("Min Y");
    }
    // The mark is put before the finished line, outside the quoting, and belongs only at the very
    // start of the file.
    return QByteArray("\xEF\xBB\xBF") + line(names);
}

QByteArray SummaryTable::row(int position, const QString &path, const ParseEntiy &entiy,
                             const QString &problem) const
{
    // The matrix must have at least one cell: the search below starts from cell 0, and its result
    // is divided by the width.
    const RawMatrix matrix(entiy);
    const IrInfo &info = entiy.info;
    QStringList fields{QString::number(position),
                       textField(path),
                       problem.isEmpty() ? QStringLiteral("yes") : QStringLiteral("no"),
                       problem,
                       textField(info.infoText1),
                       textField(info.infoText2),
                       textField(info.captureTime),
                       QString::number(info.emissivity / 100.0, 'f', 2)};
    // The first hottest and coldest cell in reading order, as a camera reports them.
    qint64 hottest = 0;
    qint64 coldest = 0;
    for (qint64 i = 1; i < matrix.cellCount(); ++i) {
        const qint16 t = matrix.tenthsAt(i);
        // Strict comparisons keep the earlier cell on a tie: for the values 215, 300, 300, 198 the
        // hottest stays at index 1 and the coldest ends at 3.
        if (t > matrix.tenthsAt(hottest))
            hottest = i;
        if (t < matrix.tenthsAt(coldest))
            coldest = i;
    }
    const int width = matrix.width();
    // An index counts along the rows: at a width of 240, index 500 is column 20 of row 2. The
    // centre of a 240 x 320 matrix is cell 120, 160.
    fields << spot(matrix, int(hottest % width), int(hottest / width), unit)
           << spot(matrix, int(coldest % width), int(coldest / width), unit)
           << spot(matrix, width / 2, matrix.height() / 2, unit);

    if (!shapes.isEmpty()) {
        // Built once for the file and shared by all its shapes; without shapes it is not needed.
        const MeanMatrix means(entiy.tempData, entiy.tempWidth, entiy.tempHeight);
        QList<DrawPath> measured;
        for (const ShapeArgument &shape : shapes)
            measured.append(measureShape(shape, entiy, means));
        // The rows are appended as they come, so they have to match the shapes one for one and in
        // order, or readings would land under another shape's names.
        const QList<MeasurementRow> rows = MeasurementRow::fromShapes(measured, entiy);
        for (const MeasurementRow &r : rows) {
            const ShapeMeasurement &m = r.measurement;
            const ThermalMinMax &e = r.extremes;
            // A shape outside this file's matrix has nothing to tell.
            if (m.cells == 0) {
                fields << QStringLiteral("0");
                // Starts at 1 because the cell count is already in. The eight blanks keep the next
                // shape under its own columns.
                for (int i = 1; i < ShapeColumns; ++i)
                    fields << QString();
                continue;
            }
            fields << QString::number(m.cells) << MeasurementTable::meanText(m.mean, unit)
                   << MeasurementTable::sdText(m.sd, unit) << reading(e.maxTemp, unit)
                   << QString::number(e.maxPos.x()) << QString::number(e.maxPos.y())
                   << reading(e.minTemp, unit) << QString::number(e.minPos.x())
                   << QString::number(e.minPos.y());
        }
    }
    return line(fields);
}

QByteArray SummaryTable::unreadRow(int position, const QString &path, const QString &problem) const
{
    // Four fields are known here. With two shapes 31 blanks follow, so that the line is as wide as
    // one from row().
    QStringList fields{QString::number(position), textField(path), QStringLiteral("no"), problem};
    while (fields.size() < columnCount())
        fields << QString();
    return line(fields);
}

QByteArray SummaryTable::line(QStringList fields) const
{
    // The list came by value, so quoting changes only this copy. It is the last step, after any
    // apostrophe, and callers must not quote beforehand.
    for (QString &f : fields)
        f = field(f);
    return (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

QString SummaryTable::field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, which would otherwise be doubled
    // too: 5" pipe becomes "5"" pipe".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString SummaryTable::textField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The test for empty text guards at(0). Readings do not pass through here, so a negative
    // temperature keeps its minus sign and stays a number.
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        return QLatin1Char('\'') + text;
    return text;
}
