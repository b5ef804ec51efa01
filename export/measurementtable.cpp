/*
 * Renders measurement rows as text. The helper table joins the header and one line of fields per
 * row with a separator; tabSeparated returns that as it is, csv adds the line profiles below it,
 * and csvFile encodes the csv text for saving. Readings are converted to the unit only while they
 * are printed.
 */
#include "measurementtable.h"

#include <QStringList>

namespace {

using Language = MeasurementTable::Language;

// Any value but English selects Chinese. The literals are taken as UTF-8.
QString text(Language language, const char *chinese, const char *english)
{
    return QString::fromUtf8(language == Language::English ? english : chinese);
}

QString kindName(ShapeKind kind, Language language)
{
    switch (kind) {
    case ShapeKind::Point:
        return text(language, "点", "Point");
    case ShapeKind::Line:
        return text(language, "线", "Line");
    case ShapeKind::Rectangle:
        return text(language, "矩形", "Rectangle");
    case ShapeKind::Oval:
        return text(language, "圆", "Oval");
    case ShapeKind::Polygon:
        return text(language, "不规则", "Polygon");
    }
    // Reached only by a value outside the enumeration. With no default label above, a compiler can
    // warn when a new kind lacks a name.
    return QString();
}

// A column of temperatures names their unit, as the unit selector writes it.
QString withUnit(Language language, const char *chinese, const char *english, TempUnit unit)
{
    const QString pattern =
        language == Language::English ? QStringLiteral("%1 (%2)") : QStringLiteral("%1(%2)");
    return pattern.arg(text(language, chinese, english), temperatureUnitSign(int(unit)));
}

// The order of these eleven columns must match fields, since only the position ties a value to its
// heading.
QStringList header(TempUnit unit, Language language)
{
    return {text(language, "序号", "No."),
            text(language, "形状", "Shape"),
            text(language, "点数", "Cells"),
            withUnit(language, "平均温度", "Mean", unit),
            withUnit(language, "标准差", "SD", unit),
            withUnit(language, "最大温度", "Maximum", unit),
            text(language, "最大温度X", "Max X"),
            text(language, "最大温度Y", "Max Y"),
            withUnit(language, "最小温度", "Minimum", unit),
            text(language, "最小温度X", "Min X"),
            text(language, "最小温度Y", "Min Y")};
}

QStringList fields(int number, const MeasurementRow &row, TempUnit unit, Language language)
{
    const ShapeMeasurement &m = row.measurement;
    const ThermalMinMax &e = row.extremes;
    return {QString::number(number),
            kindName(m.kind, language),
            QString::number(m.cells),
            MeasurementTable::meanText(m.mean, unit),
            MeasurementTable::sdText(m.sd, unit),
            formatTemperatureNumber(e.maxTemp, int(unit)),
            QString::number(e.maxPos.x()),
            QString::number(e.maxPos.y()),
            formatTemperatureNumber(e.minTemp, int(unit)),
            QString::number(e.minPos.x()),
            QString::number(e.minPos.y())};
}

// Values are joined without quoting, so no label or number may contain the separator. Every line,
// the last included, ends in a newline, and an empty list gives the header alone.
QString table(const QList<MeasurementRow> &rows, TempUnit unit, Language language,
              const QString &separator)
{
    QString out = header(unit, language).join(separator) + QLatin1Char('\n');
    for (int i = 0; i < rows.size(); ++i)
        out += fields(i + 1, rows.at(i), unit, language).join(separator) + QLatin1Char('\n');
    return out;
}

} // namespace

QString MeasurementTable::tabSeparated(const QList<MeasurementRow> &rows, TempUnit unit,
                                       Language language)
{
    return table(rows, unit, language, QStringLiteral("\t"));
}

QString MeasurementTable::csv(const QList<MeasurementRow> &rows, TempUnit unit, Language language)
{
    QString out = table(rows, unit, language, QStringLiteral(","));
    QStringList profiles;
    for (int i = 0; i < rows.size(); ++i) {
        const ShapeMeasurement &m = rows.at(i).measurement;
        if (m.kind != ShapeKind::Line)
            continue;
        // Repeats the shape's number from the table, so a profile can be matched to its row: a
        // line in the third row with 40 readings becomes 42 values, starting with 3.
        QStringList line{QString::number(i + 1), withUnit(language, "温度曲线", "Profile", unit)};
        for (const float reading : m.profile)
            line.append(formatTemperatureNumber(reading, int(unit)));
        profiles.append(line.join(QLatin1Char(',')));
    }
    // The table already ends in a newline, so the one put first here makes the blank line. Without
    // line shapes nothing is added.
    if (!profiles.isEmpty())
        out += QLatin1Char('\n') + profiles.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return out;
}

QByteArray MeasurementTable::csvFile(const QList<MeasurementRow> &rows, TempUnit unit,
                                     Language language)
{
    return QByteArray("\xEF\xBB\xBF") + csv(rows, unit, language).toUtf8();
}

QString MeasurementTable::meanText(double celsius, TempUnit unit)
{
    return QString::number(temperatureInUnit(celsius, int(unit)), 'f', 2);
}

// A step of one degree Celsius is 1.8 degrees Fahrenheit and exactly one kelvin, so 0.5 prints as
// 0.90 in Fahrenheit and as 0.50 otherwise.
QString MeasurementTable::sdText(double degrees, TempUnit unit)
{
    return QString::number(unit == TempUnit::Fahrenheit ? degrees * 1.8 : degrees, 'f', 2);
}
