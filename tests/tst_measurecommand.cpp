// calidra-cli measure: shapes in matrix cells give what the canvas measures
// for the same shapes when it shows the matrix at one pixel per cell; the
// order given, clipping at the matrix edge, and the errors.

#include "canvasfixture.h"
#include "clicall.h"
#include "measurementrow.h"
#include "measurementtable.h"
#include "parsetools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace canvastest;

namespace {

// 49 columns: at one pixel per cell, 1 / 49 * 49 falls just short of 1.
constexpr int Width = 49;
// Valid cells run from column 0 to 48 and row 0 to 39; several rows below end exactly there or
// step one cell past it.
constexpr int Height = 40;

// Temperatures are in tenths of a degree Celsius. The products wrap modulo 2^32, which is well
// defined for quint32, so a cell has the same value wherever the tests ask for it. For (2, 4) the
// hash leaves 53 modulo 97, so t is 253, or 25.3 degrees.
int scene(int x, int y)
{
    const quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(x * y) * 83492791u;
    int t = 200 + int(h % 97u);
    // Columns 31 to 48 in rows 0 to 11 read 600 to 696, the rest 200 to 296, so a shape touching
    // both areas has its maximum in the corner.
    if (x > 30 && y < 12)
        t += 400; // a hot corner
    return t;
}

using Run = CliCall;

Run cli(const QStringList &args)
{
    return CliCall::run(args);
}

// Turns the text the table would print back into a number, so that expected values carry the same
// rounding as the JSON. Text that is no number would give 0.
double rounded(const QString &text)
{
    return text.toDouble();
}

} // namespace

// Compares two routes to the same figures: shapes drawn with the mouse on a DrawLabel, and the
// same shapes passed as options to the command. Both read the one file that initTestCase() writes.
class TestMeasureCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, which rely on file and entiy being set.
    void initTestCase();
    void matchesCanvas_data();
    void matchesCanvas();
    void keepsOrderGiven();
    void clipsAtMatrixEdge();
    void csvIsTheTable();
    void refuses_data();
    void refuses();

private:
    // Deleted with its contents when the test object goes, so file is a usable path only as long
    // as this object lives.
    QTemporaryDir dir;
    QString file;
    ParseEntiy entiy;
};

void TestMeasureCommand::initTestCase()
{
    QVERIFY(dir.isValid());
    file = writeFile(dir.path(), QStringLiteral("scene.jpg"),
                     radiometricFile(Width, Height, scene, false));
    // The canvas side gets its matrix by parsing the written file, not from scene() directly, so
    // both sides start from the same bytes.
    entiy = ParseTools::parseFile(file);
    QVERIFY(entiy.isValid());
}

// Options give a rectangle or oval as X,Y,W,H, while the drag gives two opposite corners. The end
// point is therefore X + W, Y + H: 4,8,30,20 becomes a drag from (4, 8) to (34, 28).
void TestMeasureCommand::matchesCanvas_data()
{
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPoint>>("drag");

    QTest::newRow("rectangle") << QStringList{"--rect", "4,8,30,20"} << int(DrawMode::Rect)
                               << QList<QPoint>{{4, 8}, {34, 28}};
    // Scaling a column by 1 / 49 and back can fall just below the whole number, and truncation
    // then picks the column to its left. Column 1 would become column 0.
    QTest::newRow("rectangle on columns the plain formula misplaces")
        << QStringList{"--rect", "1,2,15,30"} << int(DrawMode::Rect)
        << QList<QPoint>{{1, 2}, {16, 32}};
    // 20 + 28 = 48 and 15 + 24 = 39, the last valid column and row, so nothing of this shape needs
    // clipping.
    QTest::newRow("rectangle to the last column and row")
        << QStringList{"--rect", "20,15,28,24"} << int(DrawMode::Rect)
        << QList<QPoint>{{20, 15}, {48, 39}};
    QTest::newRow("oval") << QStringList{"--oval", "10,3,36,34"} << int(DrawMode::Oval)
                          << QList<QPoint>{{10, 3}, {46, 37}};
    // The line enters the corner at about column 34, where it rises above row 12, so its profile
    // holds both cool and hot cells.
    QTest::newRow("line into the hot corner")
        << QStringList{"--line", "3,38,47,1"} << int(DrawMode::Line)
        << QList<QPoint>{{3, 38}, {47, 1}};
    QTest::newRow("polygon") << QStringList{"--polygon", "5,5,44,10,30,36,8,30"}
                             << int(DrawMode::Irregular)
                             << QList<QPoint>{{5, 5}, {44, 10}, {30, 36}, {8, 30}};
    QTest::newRow("point") << QStringList{"--point", "2,4"} << int(DrawMode::Point)
                           << QList<QPoint>{{2, 4}};
}

// Draws the shape on a canvas, takes its table row as the expected result, then runs the command
// and compares the JSON field by field.
void TestMeasureCommand::matchesCanvas()
{
    QFETCH(QStringList, option);
    QFETCH(int, mode);
    QFETCH(QList<QPoint>, drag);

    QWidget parent;
    auto *canvas = new DrawLabel(&parent);
    loadCanvas(canvas, QSize(Width, Height), entiy, QSize(Width, Height));
    // One pixel per cell is what lets the drag use the same numbers as the option; at another size
    // the two shapes would differ.
    QCOMPARE(canvas->size(), QSize(Width, Height));
    canvas->setDrawMode(DrawMode(mode));
    // Qualified because QFETCH has declared a local variable named drag, which hides the function.
    canvastest::drag(canvas, drag);
    // Checked before first() below, which must not be called on an empty list.
    QCOMPARE(canvas->drawnShapes().size(), 1);
    const MeasurementRow want = MeasurementRow::fromShapes(canvas->drawnShapes(), entiy).first();

    const Run run = cli(QStringList{QStringLiteral("measure"), file} + option);
    // Compared before the status, so that a failing run shows its message in the test log.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // Output that is not JSON gives an empty object here, and the comparison of the unit then
    // fails.
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(result.value("unit").toString(), QStringLiteral("c"));
    QCOMPARE(result.value("tempWidth").toInt(), Width);
    const QJsonArray shapes = result.value("shapes").toArray();
    QCOMPARE(shapes.size(), 1);
    const QJsonObject got = shapes.first().toObject();

    const ShapeMeasurement &m = want.measurement;
    // A missing "cells" key reads as 0, so without this check an empty expectation would match an
    // answer that lacks the field.
    QVERIFY(m.cells > 0);
    QCOMPARE(got.value("cells").toInt(), m.cells);
    QCOMPARE(got.value("area").toDouble(), m.area);
    // The command gives rounded numbers while the row holds the full value; the expected value
    // passes through the table's own text to be rounded alike.
    QCOMPARE(got.value("mean").toDouble(),
             rounded(MeasurementTable::meanText(m.mean, TempUnit::Celsius)));
    QCOMPARE(got.value("sd").toDouble(),
             rounded(MeasurementTable::sdText(m.sd, TempUnit::Celsius)));
    const QJsonObject max = got.value("max").toObject();
    const QJsonObject min = got.value("min").toObject();
    QCOMPARE(QPoint(max.value("x").toInt(), max.value("y").toInt()), want.extremes.maxPos);
    QCOMPARE(QPoint(min.value("x").toInt(), min.value("y").toInt()), want.extremes.minPos);
    QCOMPARE(max.value("temperature").toDouble(),
             rounded(formatTemperatureNumber(want.extremes.maxTemp, 0)));
    QCOMPARE(min.value("temperature").toDouble(),
             rounded(formatTemperatureNumber(want.extremes.minTemp, 0)));
    // Length and profile belong to lines; for the other kinds the key "profile" has to be absent,
    // not merely empty.
    if (m.kind == ShapeKind::Line) {
        QCOMPARE(got.value("length").toDouble(), m.length);
        const QJsonArray profile = got.value("profile").toArray();
        QCOMPARE(profile.size(), m.profile.size());
        for (int i = 0; i < profile.size(); ++i)
            QCOMPARE(profile.at(i).toDouble(),
                     rounded(formatTemperatureNumber(m.profile.at(i), 0)));
    } else {
        QVERIFY(!got.contains("profile"));
    }
    // The comparisons above would still hold if canvas and command were both off by the same cell,
    // so the point is also checked against scene() itself.
    if (m.kind == ShapeKind::Point) {
        // The cell asked for, not its neighbour.
        QCOMPARE(want.extremes.maxPos, QPoint(2, 4));
        QCOMPARE(got.value("mean").toDouble(), scene(2, 4) / 10.0);
    }
}

// Mixes the accepted spellings: FILE between options, a value after "=", and a single dash. The
// shapes must come out in command line order, not grouped by kind.
void TestMeasureCommand::keepsOrderGiven()
{
    const Run run = cli({"measure", "--point", "1,1", file, "--rect=2,2,10,10", "--line",
                         "0,0,20,0", "-point", "40,3", "--unit", "f"});
    QCOMPARE(run.status, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(result.value("unit").toString(), QStringLiteral("f"));
    const QJsonArray shapes = result.value("shapes").toArray();
    QStringList kinds;
    for (const QJsonValue &shape : shapes)
        kinds.append(shape.toObject().value("shape").toString());
    // Also proves that there are four shapes, which at(3) below relies on.
    QCOMPARE(kinds, (QStringList{"point", "rectangle", "line", "point"}));
    const QJsonObject last = shapes.at(3).toObject();
    QCOMPARE(last.value("coordinates").toArray(), (QJsonArray{40, 3}));
    // A tenth of a degree Celsius is 0.18 degrees Fahrenheit. Cell (40, 3) lies in the hot corner
    // and holds 600, so 600 * 0.18 + 32 gives 140.
    QCOMPARE(last.value("mean").toDouble(),
             rounded(QString::number(scene(40, 3) * 0.18 + 32, 'f', 2)));
}

void TestMeasureCommand::clipsAtMatrixEdge()
{
    // Half the rectangle lies left of and above the matrix: what remains is
    // columns and rows 0 to 10, edges included, though the outline samples,
    // 0.1 apart, may step past the far corner as they do on the canvas.
    const Run run = cli({"measure", file, "--rect", "-10,-10,20,20", "--oval", "40,30,30,30"});
    QCOMPARE(run.status, 0);
    const QJsonArray shapes =
        QJsonDocument::fromJson(run.out.toUtf8()).object().value("shapes").toArray();
    const QJsonObject rect = shapes.at(0).toObject();
    const int cells = rect.value("cells").toInt();
    // 11 columns by 11 rows make 121 cells; 120 means that the far corner (10, 10) was missed.
    QVERIFY2(cells == 121 || cells == 120, qPrintable(QString::number(cells)));
    double sum = 0;
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            sum += scene(x, y) / 10.0;
    // The expected mean must cover the same cells as the command's, so the corner leaves the sum
    // when it left the count.
    if (cells == 120)
        sum -= scene(10, 10) / 10.0;
    QCOMPARE(rect.value("mean").toDouble(), rounded(QString::number(sum / cells, 'f', 2)));
    const QJsonObject oval = shapes.at(1).toObject();
    QVERIFY(oval.value("cells").toInt() > 0);
    // The oval's box reaches to column 70 and row 60, yet both extremes must lie on the matrix. A
    // missing coordinate reads as 0 and fails the lower bounds.
    for (const char *spot : {"max", "min"}) {
        const QJsonObject at = oval.value(spot).toObject();
        QVERIFY(at.value("x").toInt() >= 40 && at.value("x").toInt() < Width);
        QVERIFY(at.value("y").toInt() >= 30 && at.value("y").toInt() < Height);
    }
}

// Expects the command's CSV to equal the table's text character for character, with two shapes on
// one canvas and in kelvin. The canvas draws them in the order of the options, since row numbers
// depend on it.
void TestMeasureCommand::csvIsTheTable()
{
    QWidget parent;
    auto *canvas = new DrawLabel(&parent);
    loadCanvas(canvas, QSize(Width, Height), entiy, QSize(Width, Height));
    canvas->setDrawMode(DrawMode::Line);
    drag(canvas, {{3, 38}, {47, 1}});
    canvas->setDrawMode(DrawMode::Point);
    drag(canvas, {{5, 6}});
    const QString want =
        MeasurementTable::csv(MeasurementRow::fromShapes(canvas->drawnShapes(), entiy),
                              TempUnit::Kelvin, MeasurementTable::Language::English);

    const Run run = cli({"measure", file, "--line", "3,38,47,1", "--point", "5,6", "--format",
                         "csv", "--unit", "K"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, want);
    // Fixed text, because the comparison above would still pass if the table's header changed on
    // both sides.
    QVERIFY(run.out.startsWith(QString::fromUtf8("No.,Shape,Cells,Mean (K)")));
}

// Status 2 stands for a command line that cannot be accepted, status 1 for a file that cannot be
// used. The message needs to be only a part of the error text.
void TestMeasureCommand::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // A placeholder that refuses() replaces with the real path, and only in the arguments: the
    // messages that mention FILE are compared as written.
    const QString f = QStringLiteral("FILE");
    QTest::newRow("no file") << QStringList{"--point", "1,1"} << 2 << "missing FILE";
    QTest::newRow("two files") << QStringList{f, f, "--point", "1,1"} << 2
                               << "only one FILE may be given";
    QTest::newRow("no shape") << QStringList{f} << 2 << "no shape given";
    QTest::newRow("too few numbers")
        << QStringList{f, "--rect", "1,2,3"} << 2 << "--rect 1,2,3: --rect takes X,Y,W,H";
    QTest::newRow("not numbers") << QStringList{f, "--point", "a,b"} << 2
                                 << "--point a,b: --point takes X,Y";
    QTest::newRow("plus sign") << QStringList{f, "--point", "+1,2"} << 2 << "--point +1,2:";
    QTest::newRow("spaces") << QStringList{f, "--line", "1, 2,3,4"} << 2 << "--line 1, 2,3,4:";
    QTest::newRow("odd polygon") << QStringList{f, "--polygon", "1,1,5,5,9"} << 2
                                 << "--polygon 1,1,5,5,9: --polygon takes X1,Y1,X2,Y2,X3,Y3";
    // Four numbers pair up correctly but give only two vertices, so this fails for another reason
    // than the odd count above.
    QTest::newRow("polygon of two vertices")
        << QStringList{f, "--polygon", "1,1,5,5"} << 2 << "--polygon 1,1,5,5:";
    QTest::newRow("negative width") << QStringList{f, "--oval", "1,1,-5,5"} << 2
                                    << "--oval 1,1,-5,5: width and height must not be negative";
    QTest::newRow("rectangle without size")
        << QStringList{f, "--rect", "3,3,0,0"} << 2 << "--rect 3,3,0,0: width and height";
    QTest::newRow("line without length")
        << QStringList{f, "--line", "3,3,3,3"} << 2 << "--line 3,3,3,3: the shape has no length";
    // The start lies on the matrix, so it is the length that gets refused, not the position.
    QTest::newRow("absurdly long line")
        << QStringList{f, "--line", "0,0,300000,0"} << 2
        << "--line 0,0,300000,0: the outline is longer than 262144 cells";
    // Column 49 is the first one outside. The valid point before it does not help: one bad shape
    // refuses the whole command and nothing is printed.
    QTest::newRow("rectangle wholly outside")
        << QStringList{f, "--point", "1,1", "--rect", "49,0,10,10"} << 2
        << "--rect 49,0,10,10 lies wholly outside the 49 x 40 matrix";
    QTest::newRow("point just outside")
        << QStringList{f, "--point", "-1,0"} << 2 << "--point -1,0 lies wholly outside";
    QTest::newRow("unknown unit") << QStringList{f, "--point", "1,1", "--unit", "r"} << 2
                                  << "--unit takes c, f or k, not 'r'";
    QTest::newRow("unknown format") << QStringList{f, "--point", "1,1", "--format", "xml"} << 2
                                    << "--format takes json or csv, not 'xml'";
    QTest::newRow("missing file") << QStringList{"missing.jpg", "--point", "1,1"} << 1
                                  << "missing.jpg does not exist or is empty";
    QTest::newRow("not a radiometric file") << QStringList{"text.jpg", "--point", "1,1"} << 1
                                            << "text.jpg is not a usable radiometric JPEG";
}

// Runs the command on each bad argument list and expects no normal output and exactly one line of
// error text.
void TestMeasureCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    writeFile(dir.path(), QStringLiteral("text.jpg"), "just some text\n");
    // Changes the fetched local copy. Names ending in ".jpg" are moved into the temporary
    // directory, where text.jpg has just been written and missing.jpg does not exist.
    for (QString &arg : args) {
        if (arg == QLatin1String("FILE"))
            arg = file;
        else if (arg.endsWith(QLatin1String(".jpg")))
            arg = dir.filePath(arg);
    }
    const Run run = cli(QStringList{QStringLiteral("measure")} + args);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QStringLiteral("calidra-cli measure: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Together with the next check this means one line: a single newline, and it is the last
    // character.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.endsWith(QLatin1Char('\n')));
}

// Supplies main() with the application object that widgets need. The moc include follows because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMeasureCommand)
#include "tst_measurecommand.moc"
