#ifndef SHAPEARGUMENT_H
#define SHAPEARGUMENT_H

#include "shapemeasurement.h"

#include <QCommandLineParser>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

// One shape of calidra-cli measure as given on the command line, in matrix
// cells: --point X,Y, --line X1,Y1,X2,Y2, --rect X,Y,W,H, --oval X,Y,W,H or
// --polygon X1,Y1,X2,Y2,X3,Y3[,...]. Its outline is built as the canvas
// builds the shape dragged between the same positions, so that at one canvas
// pixel per cell both cover the same cells.
class ShapeArgument
{
public:
    // Longer outlines are refused: their samples (ten per cell) would fill
    // the memory long before any matrix could be that large.
    static constexpr double MaximumOutline = 262144.0;

    // The option names without dashes, in the order the help lists them.
    static QStringList optionNames();
    // Adds --point, --line, --rect, --oval and --polygon to a command.
    static void addOptions(QCommandLineParser &parser);
    // Every shape given, in the order given. On a malformed one returns false
    // and error says which.
    static bool fromParser(const QCommandLineParser &parser, QList<ShapeArgument> &shapes,
                           QString &error);

    // Reads the value of --name. On a malformed value returns false and
    // error names the option and says what it takes.
    static bool parse(const QString &name, const QString &value, ShapeArgument &shape,
                      QString &error);

    ShapeKind kind() const { return shapeKind; }
    // The option as given, e.g. "--rect 10,20,30,40", for messages.
    QString option() const;
    const QVector<int> &coordinates() const { return numbers; }
    // A point's position; the outline of every other shape.
    QPoint point() const;
    QPainterPath path() const;
    // A line has no inside.
    bool outlineOnly() const { return shapeKind == ShapeKind::Line; }

private:
    ShapeKind shapeKind = ShapeKind::Point;
    QString name;
    QVector<int> numbers;
};

#endif // SHAPEARGUMENT_H
