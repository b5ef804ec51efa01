// Shape statistics: cell means, the cells a shape covers, the choice of the
// extremes, and the fast paths checked against the plain definitions.

#include "canvasfixture.h"
#include "drawlabel.h"
#include "drawpath.h"
#include "insidescan.h"
#include "literalstatistics.h"
#include "outlinewalk.h"
#include "shapepaths.h"
#include "thermalminmax.h"

#include <QtTest>
#include <cmath>

using namespace canvastest;
using namespace ShapePaths;

// Lets a QPainterPath travel through QTest::addColumn and QFETCH. It has to stand at global scope,
// ahead of the first use as a column type.
Q_DECLARE_METATYPE(QPainterPath)

namespace {

// Gives tenths of a degree from -200 to 796, so sums and means pass through negative values too.
// Unsigned wrapping keeps the result the same for a given cell.
int noise(int x, int y)
{
    const quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(x * y) * 83492791u;
    return int(h % 997u) - 200;
}

// Mostly flat, so that many cells share the extreme values.
int plateau(int x, int y)
{
    // Columns 6 to 11 in rows 8 to 19 form a hot block. The cool area starts at column 14, so the
    // two do not overlap.
    if (x >= 6 && x < 12 && y >= 8 && y < 20)
        return 400;
    if (x >= 14 && y >= 20)
        return 100;
    return 250;
}

// Tells which precision to demand: ovals are stored as Bézier curves, rectangles and polygons as
// straight pieces. An empty path has no curves.
bool hasCurves(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement)
            return true;
    return false;
}

// Builds a polygon with whole-number vertices from a small generator, so a seed gives the same
// number sequence in each run. With bounds of 120 x 90, x lies in 0 to 119 and y in 0 to 89.
QPainterPath randomPolygon(int vertices, quint32 seed, const QSizeF &bounds)
{
    QList<QPointF> points;
    quint32 state = seed;
    // The state is captured by reference, so each call moves the sequence on. Dropping the low 8
    // bits leaves 24, and dividing by 2^24 gives a value from 0 up to but not including 1.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < vertices; ++i)
        points.append(
            QPointF(std::floor(next() * bounds.width()), std::floor(next() * bounds.height())));
    return polygon(points);
}

// Lists the pixels column by column, top to bottom. The order matters as much as the content,
// since the caller compares the result with a list and ties between extremes depend on it.
QList<QPoint> scanInOrder(const InsideScan &scan)
{
    QList<QPoint> pixels;
    for (int c = 0; c < scan.columnCount(); ++c)
        for (int r = 0; r < scan.rowCount(); ++r)
            if (scan.contains(scan.firstColumn() + c, scan.firstRow() + r))
                pixels.append(QPoint(scan.firstColumn() + c, scan.firstRow() + r));
    return pixels;
}

QString describe(const QPoint &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

} // namespace

// Most tests load a small made-up matrix into a DrawLabel and compare its results with fixed
// numbers or with LiteralStatistics, the plain and slow reading of the same definitions.
class TestMeasurement : public QObject
{
    Q_OBJECT

private slots:
    void cellValueAveragesNeighbourhood_data();
    void cellValueAveragesNeighbourhood();
    void cellValueMatchesDirectReading();
    void cellValueWithoutMatrixIsZero();

    void outlineSampleCount_data();
    void outlineSampleCount();
    void interiorCellsFollowScanOrder();

    void extremesBreakTiesByCollectionOrder_data();
    void extremesBreakTiesByCollectionOrder();
    void extremesOfEmptyListAreDefault();

    void fastPathMatchesLiteral_data();
    void fastPathMatchesLiteral();

    void copiesKeepShapeButNotCells();
    void noDisplaySizeYieldsNoCells();
};

// The expected value is the mean over the cell and those neighbours that exist. At (0, 0) these
// are 0, 1, 10 and 11, and 22 / 4 = 5.5; at (2, 0) six cells add up to 42, which gives 7.
void TestMeasurement::cellValueAveragesNeighbourhood_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<float>("expected");

    // Cell (x, y) holds x + 10 y degrees on a 5 x 4 matrix.
    QTest::newRow("top-left corner, 4 cells") << QPoint(0, 0) << 5.5f;
    QTest::newRow("bottom-right corner, 4 cells") << QPoint(4, 3) << 28.5f;
    QTest::newRow("top edge, 6 cells") << QPoint(2, 0) << 7.0f;
    QTest::newRow("left edge, 6 cells") << QPoint(0, 2) << 20.5f;
    QTest::newRow("interior, 9 cells") << QPoint(2, 2) << 22.0f;
}

void TestMeasurement::cellValueAveragesNeighbourhood()
{
    QFETCH(QPoint, cell);
    QFETCH(float, expected);
    DrawLabel canvas;
    // The matrix holds tenths of a degree, so 10 * x + 100 * y stands for x + 10 y degrees.
    loadCanvas(&canvas, QSize(500, 400),
               makeEntiy(5, 4, [](int x, int y) { return 10 * x + 100 * y; }), QSize(500, 400));
    QCOMPARE(canvas.cellValue(cell), expected);
}

void TestMeasurement::cellValueMatchesDirectReading()
{
    // The per-file mean table must give the very float a direct reading
    // gives, for negative values and every edge too; and a uniform matrix
    // reads the same everywhere.
    DrawLabel canvas;
    const ParseEntiy e = makeEntiy(17, 11, noise);
    loadCanvas(&canvas, QSize(170, 110), e, QSize(170, 110));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x) {
            const float direct = LiteralStatistics::cellValue(e, QPoint(x, y));
            // Compared with == because QCOMPARE accepts floats that are merely close, and a
            // slightly different float could change which cell wins a tie.
            QVERIFY2(canvas.cellValue(QPoint(x, y)) == direct, qPrintable(describe(QPoint(x, y))));
        }

    DrawLabel uniform;
    loadCanvas(&uniform, QSize(80, 60), makeEntiy(8, 6, [](int, int) { return -37; }),
               QSize(80, 60));
    // Two corners, an edge and an inner cell: means over 4, 6 and 9 cells must give the same
    // reading when all cells are equal.
    for (const QPoint &cell : {QPoint(0, 0), QPoint(7, 0), QPoint(3, 5), QPoint(4, 3)})
        QCOMPARE(uniform.cellValue(cell), -3.7f);
}

// Size and data are cleared together, then handed over without a picture. Cell (2, 1) lay inside
// the former 4 x 3 matrix, so a leftover table of means would show up here.
void TestMeasurement::cellValueWithoutMatrixIsZero()
{
    DrawLabel canvas;
    ParseEntiy e = makeEntiy(4, 3, [](int, int) { return 500; });
    e.tempWidth = 0;
    e.tempHeight = 0;
    e.tempData.clear();
    canvas.onParseEntiy(e);
    QCOMPARE(canvas.cellValue(QPoint(0, 0)), 0.0f);
    QCOMPARE(canvas.cellValue(QPoint(2, 1)), 0.0f);
}

// Samples lie 0.1 pixel apart and are taken as long as the running sum is below the length.
// Rounding in that sum decides whether one more sample fits, hence 300 for 30 pixels but 1001 for
// 100.
void TestMeasurement::outlineSampleCount_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<int>("samples");

    QTest::newRow("30 px line") << line(QPointF(10, 10), QPointF(40, 10)) << 300;
    // 1000 additions of 0.1 stay just below 100.
    QTest::newRow("100 px line") << line(QPointF(10, 10), QPointF(110, 10)) << 1001;
    // Going there and back, the running sum stays below 200 after 2000 steps.
    QTest::newRow("zero-height rectangle, 200 px there and back")
        << rect(QRectF(10, 10, 100, 0)) << 2001;
    // A path holding just a start point has no length and gives no sample.
    QTest::newRow("empty path") << QPainterPath(QPointF(5, 5)) << 0;
}

void TestMeasurement::outlineSampleCount()
{
    QFETCH(QPainterPath, path);
    QFETCH(int, samples);
    DrawLabel canvas;
    loadCanvas(&canvas, QSize(240, 180), makeEntiy(24, 18, noise), QSize(240, 180));
    // One cell is listed per sample, repeats included: the 300 samples of the 30 pixel line fall
    // into a handful of cells at 10 pixels each.
    QCOMPARE(canvas.cellsOf(path, true).size(), samples);
    // A flat outline encloses no pixel.
    QCOMPARE(canvas.cellsOf(path, false).size(), samples);
}

void TestMeasurement::interiorCellsFollowScanOrder()
{
    // A 3 x 2 pixel rectangle at (4, 6) on a canvas at 10 px per cell: the
    // interior comes after the outline, column by column, top to bottom,
    // and pixels on the right and bottom edges are outside.
    DrawLabel canvas;
    loadCanvas(&canvas, QSize(200, 200), makeEntiy(20, 20, noise), QSize(200, 200));
    const QPainterPath path = rect(QRectF(4, 6, 3, 2));
    const QList<QPoint> cells = canvas.cellsOf(path, false);
    // The outline comes first in the list, so its sample count is also the index at which the
    // interior begins.
    const int outline = LiteralStatistics::outlineSamples(path).size();
    QCOMPARE(outline, 101); // 100 steps of 0.1 add up to just below 10
    // The interior adds one entry per pixel, 3 x 2 = 6, even though they all fall into one cell.
    QCOMPARE(cells.size(), outline + 6);
    // Pixels 4 to 6 across and 6 to 7 down lie within the first 10 x 10 pixels, which is cell (0,
    // 0).
    QCOMPARE(cells.mid(outline), QList<QPoint>({QPoint(0, 0), QPoint(0, 0), QPoint(0, 0),
                                                QPoint(0, 0), QPoint(0, 0), QPoint(0, 0)}));

    DrawLabel coarse;
    // At one pixel per cell the cells are the pixels themselves, which makes the scan order
    // visible. The outline count still applies because it depends on the path alone.
    loadCanvas(&coarse, QSize(20, 20), makeEntiy(20, 20, noise), QSize(20, 20));
    const QList<QPoint> pixels = coarse.cellsOf(path, false).mid(outline);
    QCOMPARE(pixels, QList<QPoint>({QPoint(4, 6), QPoint(4, 7), QPoint(5, 6), QPoint(5, 7),
                                    QPoint(6, 6), QPoint(6, 7)}));
}

// The rules under test: for the maximum a later equal cell replaces an earlier one, for the
// minimum the first one stays. The order of the list therefore decides the reported positions.
void TestMeasurement::extremesBreakTiesByCollectionOrder_data()
{
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<QPoint>("maxPos");
    QTest::addColumn<QPoint>("minPos");
    QTest::addColumn<float>("maxTemp");
    QTest::addColumn<float>("minTemp");

    // 12 x 12 matrix: 25.0 everywhere, a 40.0 block around (2, 2) and one
    // around (8, 2), a 10.0 block around (2, 8) and one around (8, 8).
    QTest::newRow("equal maxima: the later wins")
        << QList<QPoint>{QPoint(2, 2), QPoint(5, 5), QPoint(8, 2), QPoint(5, 6)} << QPoint(8, 2)
        << QPoint(5, 5) << 40.0f << 25.0f;
    QTest::newRow("equal minima: the earlier wins")
        << QList<QPoint>{QPoint(5, 5), QPoint(8, 8), QPoint(2, 8), QPoint(5, 6)} << QPoint(5, 6)
        << QPoint(8, 8) << 25.0f << 10.0f;
    QTest::newRow("all equal: last is max, first is min")
        << QList<QPoint>{QPoint(5, 4), QPoint(5, 5), QPoint(6, 5)} << QPoint(6, 5) << QPoint(5, 4)
        << 25.0f << 25.0f;
    // The repeated cell ties with itself for the minimum, while the single warmer cell between the
    // two is the maximum.
    QTest::newRow("duplicates of the first cell")
        << QList<QPoint>{QPoint(2, 8), QPoint(5, 5), QPoint(2, 8)} << QPoint(5, 5) << QPoint(2, 8)
        << 25.0f << 10.0f;
}

void TestMeasurement::extremesBreakTiesByCollectionOrder()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(QPoint, maxPos);
    QFETCH(QPoint, minPos);
    QFETCH(float, maxTemp);
    QFETCH(float, minTemp);

    const auto blocks = [](int x, int y) {
        // True for the 3 x 3 cells around a centre. A block of that size makes the averaged value
        // at its centre exactly 40.0 or 10.0, while the 25.0 cells in the rows above keep clear of
        // the blocks.
        const auto near = [&](int cx, int cy) {
            return std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1;
        };
        if (near(2, 2) || near(8, 2))
            return 400;
        if (near(2, 8) || near(8, 8))
            return 100;
        return 250;
    };
    ParseEntiy e = makeEntiy(12, 12, blocks);
    // Set to something other than the default 0, so that the last check shows the value was taken
    // from the file's data.
    e.info.deviceUnit = 1;
    DrawLabel canvas;
    loadCanvas(&canvas, QSize(120, 120), e, QSize(120, 120));
    const ThermalMinMax stats = canvas.computeMinMax(cells);
    QCOMPARE(stats.maxPos, maxPos);
    QCOMPARE(stats.minPos, minPos);
    QCOMPARE(stats.maxTemp, maxTemp);
    QCOMPARE(stats.minTemp, minTemp);
    QCOMPARE(stats.deviceUnit, 1);
}

// With no cells the result stays at its defaults. Even the unit remains 0 although the loaded data
// says 1, so a caller cannot tell an empty list from a real 0.0 by the temperatures.
void TestMeasurement::extremesOfEmptyListAreDefault()
{
    DrawLabel canvas;
    ParseEntiy e = makeEntiy(4, 4, noise);
    e.info.deviceUnit = 1;
    loadCanvas(&canvas, QSize(40, 40), e, QSize(40, 40));
    const ThermalMinMax stats = canvas.computeMinMax({});
    QCOMPARE(stats.maxPos, QPoint(0, 0));
    QCOMPARE(stats.minPos, QPoint(0, 0));
    QCOMPARE(stats.maxTemp, 0.0f);
    QCOMPARE(stats.minTemp, 0.0f);
    QCOMPARE(stats.deviceUnit, 0);
}

// Lines are measured along the outline only; the other shapes take the interior as well. The set
// covers whole and fractional coordinates, flat shapes, crossing edges, an open path and several
// subpaths.
void TestMeasurement::fastPathMatchesLiteral_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<bool>("outlineOnly");

    const QSizeF canvas(120, 90);
    QTest::newRow("line sideways") << line(QPointF(10, 10), QPointF(40, 10)) << true;
    QTest::newRow("line diagonal") << line(QPointF(3, 5), QPointF(110, 83)) << true;
    QTest::newRow("line upwards") << line(QPointF(50, 80), QPointF(50, 2)) << true;
    QTest::newRow("line off the grid") << line(QPointF(10.3, 20.7), QPointF(77.9, 41.2)) << true;
    QTest::newRow("rectangle") << rect(QRectF(10, 10, 60, 40)) << false;
    QTest::newRow("rectangle off the grid") << rect(QRectF(5.5, 7.25, 33.3, 21.9)) << false;
    // Ends at 119 and 89, the last pixel column and row of the 120 x 90 canvas.
    QTest::newRow("rectangle, whole canvas") << rect(QRectF(0, 0, 119, 89)) << false;
    QTest::newRow("rectangle, one pixel") << rect(QRectF(30, 30, 1, 1)) << false;
    QTest::newRow("oval") << ellipse(QRectF(10, 10, 60, 40)) << false;
    QTest::newRow("oval, whole canvas") << ellipse(QRectF(0, 0, 119, 89)) << false;
    QTest::newRow("oval off the grid") << ellipse(QRectF(12.5, 3.3, 41.7, 77.1)) << false;
    QTest::newRow("oval, small") << ellipse(QRectF(50, 50, 6, 4)) << false;
    QTest::newRow("oval, flat") << ellipse(QRectF(10, 10, 100, 0)) << false;
    QTest::newRow("polygon, concave")
        << polygon({{10, 10}, {100, 10}, {100, 80}, {60, 30}, {10, 80}}) << false;
    QTest::newRow("polygon, horizontal edges on pixel rows")
        << polygon({{5, 5}, {50, 5}, {50, 20}, {80, 20}, {80, 60}, {5, 60}}) << false;
    QTest::newRow("polygon, vertices between pixels")
        << polygon({{5.5, 5.5}, {60.25, 12.75}, {33.1, 70.9}, {2.2, 44.4}}) << false;
    const QList<QPointF> star{{60, 2}, {80, 85}, {10, 30}, {110, 30}, {40, 85}};
    QTest::newRow("star, odd-even") << polygon(star) << false;
    QPainterPath winding = polygon(star);
    // The star crosses itself. Its middle is enclosed twice, so it is outside under the odd-even
    // rule, QPainterPath's default, and inside under this one.
    winding.setFillRule(Qt::WindingFill);
    QTest::newRow("star, winding") << winding << false;
    QTest::newRow("polygon left open") << polygon({{10, 10}, {90, 20}, {40, 70}}, false) << false;
    QPainterPath twoParts = rect(QRectF(10, 10, 50, 40));
    twoParts.addEllipse(QRectF(30, 20, 60, 50));
    QTest::newRow("rectangle and oval, overlapping") << twoParts << false;
    QTest::newRow("free polygon, 300 vertices") << randomPolygon(300, 7, canvas) << false;
}

// Checks the quick code stage by stage against the literal version: interior pixels, outline
// samples, cells, then extremes. An error thus shows at the stage where it arises.
void TestMeasurement::fastPathMatchesLiteral()
{
    QFETCH(QPainterPath, path);
    QFETCH(bool, outlineOnly);

    // In noise most neighbourhoods differ, so a wrong cell changes the values; in plateau many
    // cells tie, so a wrong order changes the positions.
    for (const auto &matrix : {CellFunction(noise), CellFunction(plateau)}) {
        // 24 columns over 120 pixels make 5 pixels per cell, but 32 rows over 90 make 2.8125, so
        // cell borders also fall between whole pixels.
        const ParseEntiy e = makeEntiy(24, 32, matrix);
        DrawLabel canvas;
        loadCanvas(&canvas, QSize(120, 90), e, QSize(120, 90));
        QCOMPARE(canvas.scaledSize(), QSize(120, 90));
        // The literal version uses the canvas's own mapping, so the cells can differ only through
        // the samples or the scan, not through the conversion.
        const auto toCell = [&canvas](const QPointF &p) { return canvas.mapPoint(p, true); };

        // Interior: the same pixels as contains(), in the same order.
        QCOMPARE(scanInOrder(InsideScan(path)), LiteralStatistics::interiorPixels(path));

        // Outline: the same number of samples; on straight pieces the very
        // same points, on curves within a few hundredths of a pixel.
        const QVector<QPointF> fast = OutlineWalk::samples(path);
        const QList<QPointF> literal = LiteralStatistics::outlineSamples(path);
        // The loop below indexes both lists with one counter, so their lengths must agree first.
        QCOMPARE(fast.size(), literal.size());
        double worst = 0;
        for (int i = 0; i < fast.size(); ++i) {
            const QPointF d = fast.at(i) - literal.at(i);
            worst = std::max(worst, std::hypot(d.x(), d.y()));
        }
        if (hasCurves(path))
            QVERIFY2(worst < 0.05, qPrintable(QString::number(worst)));
        else
            QVERIFY2(worst == 0, qPrintable(QString::number(worst)));

        const QList<QPoint> fastCells = canvas.cellsOf(path, outlineOnly);
        const QList<QPoint> literalCells = LiteralStatistics::cellsOf(path, outlineOnly, toCell);
        QCOMPARE(fastCells.size(), literalCells.size());
        // Straight outlines must give identical cells. On a curve a tiny shift may carry a sample
        // across a cell border, so there a step of one cell each way is allowed.
        if (!hasCurves(path))
            QCOMPARE(fastCells, literalCells);
        for (int i = 0; i < fastCells.size(); ++i) {
            const QPoint d = fastCells.at(i) - literalCells.at(i);
            QVERIFY2(std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1,
                     qPrintable(describe(fastCells.at(i)) + " vs " + describe(literalCells.at(i))));
        }

        const ThermalMinMax got = canvas.computeMinMax(fastCells);
        const ThermalMinMax want = LiteralStatistics::computeMinMax(e, literalCells);
        // Demanded for curves too: the small differences allowed above must not alter the reported
        // extremes.
        QCOMPARE(got.maxPos, want.maxPos);
        QCOMPARE(got.minPos, want.minPos);
        QVERIFY(got.maxTemp == want.maxTemp);
        QVERIFY(got.minTemp == want.minTemp);
    }
}

// Copying and assignment differ. A copy starts with no cell list and no parent; an assignment
// target keeps the list and the parent it had. Both take over shape, extremes and measurement.
void TestMeasurement::copiesKeepShapeButNotCells()
{
    QObject owner;
    DrawPath shape(rect(QRectF(1, 2, 30, 40)));
    // Without a parent on the source, the copy's null parent would prove nothing.
    shape.setParent(&owner);
    shape.points = {QPoint(1, 1), QPoint(2, 2)};
    shape.minMax.maxPos = QPoint(3, 4);
    shape.minMax.minPos = QPoint(5, 6);
    shape.minMax.maxTemp = 36.6f;
    shape.minMax.minTemp = -4.5f;
    shape.minMax.deviceUnit = 1;
    shape.measurement.kind = ShapeKind::Rectangle;
    shape.measurement.cells = 1271;
    shape.measurement.mean = 21.5;

    const DrawPath copy(shape);
    QCOMPARE(copy.type, int(DrawPath::PathShape));
    QCOMPARE(copy.path, shape.path);
    QCOMPARE(copy.point, QPoint());
    QVERIFY(copy.points.isEmpty());
    QVERIFY(copy.parent() == nullptr);
    QCOMPARE(copy.minMax.maxPos, QPoint(3, 4));
    QCOMPARE(copy.minMax.minPos, QPoint(5, 6));
    QCOMPARE(copy.minMax.maxTemp, 36.6f);
    QCOMPARE(copy.minMax.minTemp, -4.5f);
    QCOMPARE(copy.minMax.deviceUnit, 1);
    QCOMPARE(copy.measurement.kind, ShapeKind::Rectangle);
    QCOMPARE(copy.measurement.cells, 1271);
    QCOMPARE(copy.measurement.mean, 21.5);

    QObject otherOwner;
    // Begins as a point at (7, 8), so the checks show that assigning a path shape changes the type
    // and clears the old point.
    DrawPath assigned(QPoint(7, 8));
    assigned.setParent(&otherOwner);
    assigned.points = {QPoint(9, 9)};
    assigned = shape;
    QCOMPARE(assigned.type, int(DrawPath::PathShape));
    QCOMPARE(assigned.path, shape.path);
    QCOMPARE(assigned.point, QPoint());
    QCOMPARE(assigned.points, QList<QPoint>{QPoint(9, 9)}); // cell lists are not assigned
    QCOMPARE(assigned.minMax.maxTemp, 36.6f);
    QCOMPARE(assigned.measurement.cells, 1271);
    QVERIFY(assigned.parent() == &otherOwner);
    assigned.setParent(nullptr);
    shape.setParent(nullptr);

    // The same for the other kind of shape: the point is carried over and the path stays empty.
    const DrawPath point(QPoint(4, 5));
    const DrawPath pointCopy(point);
    QCOMPARE(pointCopy.type, int(DrawPath::PointShape));
    QCOMPARE(pointCopy.point, QPoint(4, 5));
    QVERIFY(pointCopy.path.isEmpty());
}

void TestMeasurement::noDisplaySizeYieldsNoCells()
{
    // Until the first picture of a file is shown nothing fixes the display
    // size: cells cannot be mapped and nothing divides by zero.
    DrawLabel canvas;
    // Gives the widget room but no picture, so the matrix is known while the display size is still
    // 0 x 0.
    setArea(&canvas, QSize(900, 685));
    canvas.onParseEntiy(makeEntiy(24, 32, noise));
    // True as soon as the data has been handed over, so it does not mean that pixels can be mapped
    // to cells yet.
    QVERIFY(canvas.imageLoaded());
    QCOMPARE(canvas.scaledSize(), QSize(0, 0));
    QCOMPARE(canvas.mapPoint(QPointF(100, 100), true), QPoint(0, 0));
    QVERIFY(canvas.cellsOf(rect(QRectF(10, 10, 50, 50)), false).isEmpty());
    // Comes last because the checks above need the state before that picture is shown.
    QVERIFY(settleDetached()); // its picture is on the way
}

// Supplies main() with the application object that DrawLabel, a widget, needs; the moc include
// serves the Q_OBJECT class defined above.
QTEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"
