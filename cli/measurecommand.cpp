/*
 * Measures shapes on one file's temperature matrix and prints the results as JSON or CSV.
 * execute() checks all options first, then parses the file, measures the shapes and turns them
 * into table rows. CSV comes straight from the table code; JSON is built by the helpers here,
 * which take their numbers from the same formatted text. Nothing is printed until every shape has
 * been measured, so a failure leaves no partial output.
 */
#include "measurecommand.h"

#include "drawpath.h"
#include "meanmatrix.h"
#include "measurementrow.h"
#include "measurementtable.h"
#include "measureshape.h"
#include "parsetools.h"
#include "rawmatrix.h"
#include "shapeargument.h"
#include "unitoption.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Gives the word used for the JSON field "shape". The switch has no default, which lets a compiler
// warn when a new kind is not handled; such a kind would come out as an empty string.
QString kindKey(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::Point:
        return QStringLiteral("point");
    case ShapeKind::Line:
        return QStringLiteral("line");
    case ShapeKind::Rectangle:
        return QStringLiteral("rectangle");
    case ShapeKind::Oval:
        return QStringLiteral("oval");
    case ShapeKind::Polygon:
        return QStringLiteral("polygon");
    }
    return QString();
}

// The numbers as the table prints them, so that JSON and CSV agree.
double temperatureValue(float celsius, TempUnit unit)
{
    // Formatting and parsing back carries the table's rounding into the JSON number.
    return formatTemperatureNumber(celsius, int(unit)).toDouble();
}

QJsonObject spot(const QPoint &cell, float celsius, TempUnit unit)
{
    return QJsonObject{
        {"x", cell.x()}, {"y", cell.y()}, {"temperature", temperatureValue(celsius, unit)}};
}

QJsonObject describe(const ShapeArgument &shape, const MeasurementRow &row, TempUnit unit)
{
    const ShapeMeasurement &m = row.measurement;
    QJsonArray coordinates;
    // These are the coordinates as the user gave them, whereas the cells and statistics below come
    // from the shape after it was cut to the matrix, so the two can differ for a shape that
    // crosses the edge.
    for (const int n : shape.coordinates())
        coordinates.append(n);
    // Mean and standard deviation have text functions of their own because a deviation is a
    // difference: changing from Celsius to Kelvin shifts a mean but leaves a deviation as it is.
    QJsonObject object{{"shape", kindKey(m.kind)},
                       {"coordinates", coordinates},
                       {"cells", m.cells},
                       {"area", m.area},
                       {"mean", MeasurementTable::meanText(m.mean, unit).toDouble()},
                       {"sd", MeasurementTable::sdText(m.sd, unit).toDouble()},
                       {"max", spot(row.extremes.maxPos, row.extremes.maxTemp, unit)},
                       {"min", spot(row.extremes.minPos, row.extremes.minTemp, unit)}};
    // Length and profile are added for lines only, so readers of the JSON must treat both keys as
    // optional.
    if (m.kind == ShapeKind::Line) {
        QJsonArray profile;
        for (const float reading : m.profile)
            profile.append(temperatureValue(reading, unit));
        object.insert(QStringLiteral("length"), m.length);
        object.insert(QStringLiteral("profile"), profile);
    }
    return object;
}

} // namespace

QString MeasureCommand::description() const
{
    return QStringLiteral(
        "Measures shapes on the temperature matrix of FILE as the viewer does, with the "
        "shapes in matrix cells (column X from the left, row Y from the top). Give any "
        "number of shapes, in any mix; they are reported in the order given. A rectangle "
        "or oval spans the corners (X,Y) and (X+W,Y+H); a polygon is closed. A shape covers "
        "the cells the viewer collects for it drawn on a canvas at one pixel per cell: its "
        "outline sampled every 0.1 cell, and unless it is a line, the cells inside; the "
        "viewer's minimum size for drawn shapes does not apply. A shape partly outside the "
        "matrix is cut at its edge.\n\n"
        "For each shape: the number of distinct cells, their share of the matrix (area), "
        "the mean and the population standard deviation of their readings, and the "
        "hottest and coldest spot with its cell, as the viewer labels them (3 x 3 means); "
        "for a line also its length in cells and its profile, the reading of each cell "
        "from its start. JSON by default; csv prints the viewer's measurement table.");
}

void MeasureCommand::addOptions(QCommandLineParser &parser) const
{
    addFileArgument(parser);
    ShapeArgument::addOptions(parser);
    parser.addOption(
        QCommandLineOption(QStringLiteral("unit"), UnitOption::description(), QStringLiteral("U")));
    parser.addOption(QCommandLineOption(QStringLiteral("format"),
                                        QStringLiteral("json (the default) or csv."),
                                        QStringLiteral("F")));
}

int MeasureCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err)
{
    QString problem;
    const QString file = oneFile(parser, problem);
    // An empty name is the sign of failure; oneFile() leaves the reason in problem.
    if (file.isEmpty())
        return usageError(err, problem);
    // Celsius stays in force unless --unit is given and can be parsed.
    TempUnit unit = TempUnit::Celsius;
    if (parser.isSet(QStringLiteral("unit")) &&
        !UnitOption::parse(parser.value(QStringLiteral("unit")), unit)) {
        return usageError(err, QStringLiteral("--unit takes c, f or k, not '%1'")
                                   .arg(parser.value(QStringLiteral("unit"))));
    }
    const QString format = parser.isSet(QStringLiteral("format"))
                               ? parser.value(QStringLiteral("format"))
                               : QStringLiteral("json");
    // The comparison is exact, so "JSON" in capitals is refused. Checking here means the later
    // branch can treat whatever is not csv as json.
    if (format != QLatin1String("json") && format != QLatin1String("csv"))
        return usageError(err, QStringLiteral("--format takes json or csv, not '%1'").arg(format));

    QList<ShapeArgument> shapes;
    QString error;
    if (!ShapeArgument::fromParser(parser, shapes, error))
        return usageError(err, error);
    if (shapes.isEmpty()) {
        return usageError(
            err, QStringLiteral("no shape given (--point, --line, --rect, --oval, --polygon)"));
    }

    // Tested ahead of parsing so that a missing or empty file gets its own message instead of
    // being called an unusable JPEG.
    if (!ParseTools::fileExists(file))
        return fail(err, Unusable, file + QStringLiteral(" does not exist or is empty"));
    const ParseEntiy entiy = ParseTools::parseFile(file);
    if (!entiy.isValid())
        return fail(err, Unusable, file + QStringLiteral(" is not a usable radiometric JPEG"));

    // Built once and shared by all shapes, since it depends on the file alone.
    const MeanMatrix means(entiy.tempData, entiy.tempWidth, entiy.tempHeight);
    QList<DrawPath> measured;
    for (const ShapeArgument &shape : shapes) {
        measured.append(measureShape(shape, entiy, means));
        // This can only be checked now, because the matrix size is not known before the file is
        // parsed. One shape without cells ends the whole command, so each row made below rests on
        // at least one cell.
        if (measured.last().measurement.cells == 0) {
            return usageError(err, QStringLiteral("%1 lies wholly outside the %2 x %3 matrix")
                                       .arg(shape.option())
                                       .arg(entiy.tempWidth)
                                       .arg(entiy.tempHeight));
        }
    }
    const QList<MeasurementRow> rows = MeasurementRow::fromShapes(measured, entiy);

    if (format == QLatin1String("csv")) {
        out << MeasurementTable::csv(rows, unit, MeasurementTable::Language::English);
        return Ok;
    }
    QJsonArray described;
    // Shapes and rows are paired by index. This relies on fromShapes() giving one row per shape in
    // the order measured; leaving out or reordering rows would put coordinates beside the wrong
    // numbers.
    for (int i = 0; i < rows.size(); ++i)
        described.append(describe(shapes.at(i), rows.at(i), unit));
    const QJsonObject result{{"file", file},
                             {"unit", UnitOption::name(unit)},
                             {"tempWidth", entiy.tempWidth},
                             {"tempHeight", entiy.tempHeight},
                             {"shapes", described}};
    out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    return Ok;
}
