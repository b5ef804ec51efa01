/*
 * Reads shape options into checked coordinates and turns these into outlines. One table drives the
 * option names, the help and the parsing, so they cannot drift apart. fromParser() restores the
 * order in which the shapes were typed and passes each value to parse(), which checks the syntax
 * first, then the sizes, then the length of the outline from path(). point() and path() read the
 * numbers that parse() stored, and option() writes them back as text.
 */
#include "shapeargument.h"

#include <QHash>
#include <QRectF>

namespace {

struct OptionForm
{
    const char *name;
    ShapeKind kind;
    const char *syntax;
    const char *help;
};

// The order here is the order of the help and of optionNames(). A new kind also needs its count of
// numbers in parse() and its outline in path().
constexpr OptionForm forms[] = {
    {"point", ShapeKind::Point, "X,Y", "A single cell."},
    {"line", ShapeKind::Line, "X1,Y1,X2,Y2", "A straight line between two cells."},
    {"rect", ShapeKind::Rectangle, "X,Y,W,H", "A rectangle, outline and inside."},
    {"oval", ShapeKind::Oval, "X,Y,W,H", "The oval inscribed in that rectangle."},
    {"polygon", ShapeKind::Polygon, "X1,Y1,X2,Y2,X3,Y3[,...]",
     "A closed polygon of three or more vertices."},
};

// An optional minus and digits only: toInt() alone would also take "+5" and " 5".
bool parseInteger(const QString &text, int &value)
{
    // A lone minus leaves no digits and is refused. Nine digits at most, up to 999999999, always
    // fit an int, so toInt() cannot overflow.
    const int digits = text.startsWith(QLatin1Char('-')) ? text.size() - 1 : text.size();
    if (digits < 1 || digits > 9)
        return false;
    for (int i = text.size() - digits; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

QStringList ShapeArgument::optionNames()
{
    QStringList names;
    for (const OptionForm &form : forms)
        names.append(QLatin1String(form.name));
    return names;
}

void ShapeArgument::addOptions(QCommandLineParser &parser)
{
    for (const OptionForm &form : forms) {
        parser.addOption(QCommandLineOption(QLatin1String(form.name), QLatin1String(form.help),
                                            QLatin1String(form.syntax)));
    }
}

bool ShapeArgument::fromParser(const QCommandLineParser &parser, QList<ShapeArgument> &shapes,
                               QString &error)
{
    // The parser keeps the values of each option apart; the order across
    // options comes from the names, which it lists as they were found.
    const QStringList shapeNames = optionNames();
    QHash<QString, int> taken;
    shapes.clear();
    for (const QString &name : parser.optionNames()) {
        if (!shapeNames.contains(name))
            continue;
        const QString value = parser.values(name).value(taken[name]++);
        ShapeArgument shape;
        if (!parse(name, value, shape, error))
            return false;
        shapes.append(shape);
    }
    return true;
}

bool ShapeArgument::parse(const QString &name, const QString &value, ShapeArgument &shape,
                          QString &error)
{
    const OptionForm *form = nullptr;
    for (const OptionForm &f : forms) {
        if (name == QLatin1String(f.name))
            form = &f;
    }
    if (!form) {
        error = QStringLiteral("--%1 is not a shape").arg(name);
        return false;
    }
    shape.shapeKind = form->kind;
    shape.name = name;
    shape.numbers.clear();
    const QString given = QStringLiteral("--%1 %2").arg(name, value);

    bool wellFormed = true;
    for (const QString &part : value.split(QLatin1Char(','))) {
        int number = 0;
        // After the first bad part the rest are no longer parsed but still add a 0, so the list is
        // as long as the input. Such numbers are never used: the shape is refused below.
        wellFormed = wellFormed && parseInteger(part, number);
        shape.numbers.append(number);
    }
    const int count = shape.numbers.size();
    switch (form->kind) {
    case ShapeKind::Point:
        wellFormed = wellFormed && count == 2;
        break;
    case ShapeKind::Polygon:
        // Three vertices make six numbers; an odd count would leave an X without its Y.
        wellFormed = wellFormed && count >= 6 && count % 2 == 0;
        break;
    default:
        wellFormed = wellFormed && count == 4;
        break;
    }
    if (!wellFormed) {
        error = QStringLiteral("%1: --%2 takes %3, whole numbers of matrix cells")
                    .arg(given, name, QLatin1String(form->syntax));
        return false;
    }

    const QVector<int> &n = shape.numbers;
    // Safe to index only because the count was checked above. One side may be 0: 10,20,30,0 is a
    // flat rectangle, which still has an outline.
    if ((form->kind == ShapeKind::Rectangle || form->kind == ShapeKind::Oval) &&
        (n[2] < 0 || n[3] < 0 || (n[2] == 0 && n[3] == 0))) {
        error = QStringLiteral("%1: width and height must not be negative, nor both 0").arg(given);
        return false;
    }
    // A point has an empty path and would fail the length test that follows.
    if (form->kind == ShapeKind::Point)
        return true;
    const double outline = shape.path().length();
    // Reached by a line whose ends are the same cell, or a polygon with all its vertices on one
    // cell.
    if (outline <= 0.0) {
        error = QStringLiteral("%1: the shape has no length").arg(given);
        return false;
    }
    if (outline > MaximumOutline) {
        error = QStringLiteral("%1: the outline is longer than %2 cells")
                    .arg(given)
                    .arg(MaximumOutline, 0, 'f', 0);
        return false;
    }
    return true;
}

QString ShapeArgument::option() const
{
    QStringList parts;
    for (const int n : numbers)
        parts.append(QString::number(n));
    return QStringLiteral("--%1 %2").arg(name, parts.join(QLatin1Char(',')));
}

QPoint ShapeArgument::point() const
{
    return numbers.size() >= 2 ? QPoint(numbers[0], numbers[1]) : QPoint();
}

// Expects numbers that parse() accepted, as it indexes them unchecked. A default-built shape is a
// point and gives an empty path.
QPainterPath ShapeArgument::path() const
{
    QPainterPath path;
    const QVector<int> &n = numbers;
    switch (shapeKind) {
    case ShapeKind::Line:
        path.moveTo(n[0], n[1]);
        path.lineTo(n[2], n[3]);
        break;
    case ShapeKind::Rectangle:
        path.addRect(QRectF(n[0], n[1], n[2], n[3]));
        break;
    case ShapeKind::Oval:
        path.addEllipse(QRectF(n[0], n[1], n[2], n[3]));
        break;
    case ShapeKind::Polygon:
        path.moveTo(n[0], n[1]);
        for (int i = 2; i + 1 < n.size(); i += 2)
            path.lineTo(n[i], n[i + 1]);
        // Adds the edge back to the first vertex: 0,0,4,0,4,3 has sides of 4, 3 and 5, an outline
        // of 12.
        path.closeSubpath();
        break;
    case ShapeKind::Point:
        break;
    }
    return path;
}
