// The measurement library on its own, without a widget: the fit and the
// mapping between canvas, matrix and device grid, the cells of a shape and
// the min/max search.

#include "literalstatistics.h"
#include "minmaxsearch.h"
#include "shapecells.h"
#include "shapepaths.h"
#include "viewmapping.h"

#include <QtEndian>
#include <QtTest>

// Lets a QPainterPath travel in a QVariant, which is how Qt Test keeps the values of a data
// column.
Q_DECLARE_METATYPE(QPainterPath)

using ShapePaths::ellipse;

namespace {

// Builds the raw temperature bytes row by row, two bytes per cell with the low byte first,
// whatever the machine's byte order. Cell (3, 2) of a matrix 30 wide starts at byte 2 * (2 * 30 +
// 3) = 126. The values have to fit into 16 signed bits.
QByteArray matrix(int width, int height, int (*tenths)(int, int))
{
    QByteArray bytes(2 * width * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            qToLittleEndian<qint16>(qint16(tenths(x, y)),
                                    reinterpret_cast<uchar *>(bytes.data()) + 2 * (y * width + x));
    return bytes;
}

// Looks random but is the same on each run. The unsigned products wrap around in a defined way,
// and the result lies between -200 and 796, so negative temperatures occur too; noise(0, 0) is
// -200.
int noise(int x, int y)
{
    const quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(x * y) * 83492791u;
    return int(h % 997u) - 200;
}

// Closing the path adds the third edge, so the outline runs from c back to a.
QPainterPath triangle(const QPointF &a, const QPointF &b, const QPointF &c)
{
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

} // namespace

// Keeps no state between tests. The cells and the min/max search are checked against
// LiteralStatistics, a second calculation of the same result, while fit and mapping use numbers
// written out in the rows.
class TestMeasure : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void mapping_data();
    void mapping();
    void cellsMatchPlainDefinition_data();
    void cellsMatchPlainDefinition();
    void cellsWithinCanvas_data();
    void cellsWithinCanvas();
    void minMaxOnMeans();
};

void TestMeasure::fit_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("fitted");
    // The height limits the scale: 685 / 320 = 2.140625, and 240 times that is 513.75, which is
    // cut to 513, not rounded.
    QTest::newRow("portrait into the canvas area")
        << QSize(240, 320) << QSize(900, 685) << QSize(513, 685);
    // Here the width limits it: 900 / 640 * 480 = 675, which is still below 685.
    QTest::newRow("landscape, width bound")
        << QSize(640, 480) << QSize(900, 685) << QSize(900, 675);
    QTest::newRow("already fits exactly") << QSize(900, 685) << QSize(900, 685) << QSize(900, 685);
    QTest::newRow("shrinks a large photo")
        << QSize(4000, 3000) << QSize(900, 685) << QSize(900, 675);
}

void TestMeasure::fit()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QSize, fitted);
    QCOMPARE(ViewMapping::fit(picture, area), fitted);
}

void TestMeasure::mapping_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("matrix");
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPoint>("backToCanvas");
    QTest::newRow("one pixel per cell")
        << QSize(24, 32) << QSize(24, 32) << QPointF(5, 7) << QPoint(5, 7) << QPoint(5, 7);
    // 100.9 * 240 / 513 is 47.2 and 300.2 * 320 / 685 is 140.2, giving (47, 140). The way back
    // gives 100.5 and 299.7, cut to (100, 299), so a round trip can end a pixel before where it
    // began.
    QTest::newRow("truncates towards the cell's origin")
        << QSize(513, 685) << QSize(240, 320) << QPointF(100.9, 300.2) << QPoint(47, 140)
        << QPoint(100, 299);
    // The proportional formula alone gives 122.99999999999999 here.
    QTest::newRow("one pixel per cell, exactly")
        << QSize(240, 320) << QSize(240, 320) << QPointF(123, 7) << QPoint(123, 7)
        << QPoint(123, 7);
    // Each axis is mapped by itself. The widths are equal, so x stays 1; y becomes 31 * 50 / 100 =
    // 15.5, cut to 15, and returns as 30.
    QTest::newRow("one pixel per cell on one axis only")
        << QSize(49, 100) << QSize(49, 50) << QPointF(1, 31) << QPoint(1, 15) << QPoint(1, 30);
    // A size of zero would be a divisor in this direction, and in the next row in the other one.
    // Both are expected to give (0, 0).
    QTest::newRow("no canvas size maps to the origin")
        << QSize(0, 0) << QSize(240, 320) << QPointF(100, 100) << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("no matrix maps back to the origin")
        << QSize(513, 685) << QSize(0, 0) << QPointF(100, 100) << QPoint(0, 0) << QPoint(0, 0);
}

void TestMeasure::mapping()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, matrix);
    QFETCH(QPointF, pixel);
    QFETCH(QPoint, cell);
    QFETCH(QPoint, backToCanvas);
    const ViewMapping m(canvas, matrix);
    QCOMPARE(m.toMatrix(pixel), cell);
    QCOMPARE(m.toCanvas(cell), backToCanvas);
    // The device's points sit on a fixed grid, whatever the matrix.
    QCOMPARE(m.deviceToCanvas(ViewMapping::DeviceGridWidth, ViewMapping::DeviceGridHeight),
             QPoint(canvas.width(), canvas.height()));
}

void TestMeasure::cellsMatchPlainDefinition_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<bool>("outlineOnly");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<bool>("interiorOnly");
    QPainterPath line(QPointF(3, 4));
    line.lineTo(QPointF(70, 41));
    QTest::newRow("line at one pixel per cell") << line << true << QSize(80, 60) << false;
    QPainterPath rect;
    rect.addRect(QRectF(5, 5, 50, 30));
    QTest::newRow("rectangle at one pixel per cell") << rect << false << QSize(80, 60) << false;
    // Curved outlines may sample a few hundredths of a pixel off the plain
    // definition, so only the interior of an oval is compared.
    QTest::newRow("oval interior on a 2.5 x scaled canvas")
        << ellipse(QRectF(20, 15, 150, 110)) << false << QSize(200, 150) << true;
    QTest::newRow("triangle on a 2.5 x scaled canvas")
        << triangle(QPointF(10, 10), QPointF(190, 40), QPointF(60, 140)) << false << QSize(200, 150)
        << false;
}

void TestMeasure::cellsMatchPlainDefinition()
{
    QFETCH(QPainterPath, path);
    QFETCH(bool, outlineOnly);
    QFETCH(QSize, canvas);
    QFETCH(bool, interiorOnly);
    const ViewMapping m(canvas, QSize(80, 60));
    // Holds m by reference, so both calculations use the very same mapping.
    const auto toCell = [&m](const QPointF &p) { return m.toMatrix(p); };
    const QList<QPoint> got = ShapeCells::of(path, outlineOnly, m);
    const QList<QPoint> want = LiteralStatistics::cellsOf(path, outlineOnly, toCell);
    // Comparing the sizes first gives a clear message when one list has cells the other lacks.
    QCOMPARE(got.size(), want.size());
    // The samples of the outline stand at the front of the list, so skipping as many leaves the
    // interior. With 0 the whole lists are compared, order included.
    const int skip = interiorOnly ? LiteralStatistics::outlineSamples(path).size() : 0;
    QCOMPARE(got.mid(skip), want.mid(skip));
    // A canvas without a size has no cells, whatever the path.
    QVERIFY(ShapeCells::of(path, outlineOnly, ViewMapping(QSize(), QSize(80, 60))).isEmpty());
}

void TestMeasure::cellsWithinCanvas_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<bool>("outlineOnly");
    QTest::addColumn<QRect>("bounds");
    // Cells that ShapeCells::of() does report but ShapeCells::within() must leave out.
    QTest::addColumn<QList<QPoint>>("absent");

    // Between x = -1 and 0 the mapping truncates onto column 0: on its way
    // in, this line would claim (0, 4), which it never touches.
    QPainterPath entering(QPointF(-5, 0));
    // The line follows y = x + 5 and enters the canvas at (0, 5). The sample at (-0.5, 4.5) would
    // be cut to (0, 4). The expected bounds are columns 0 to 4 and rows 5 to 9, so the end point
    // (5, 10) does not count.
    entering.lineTo(QPointF(5, 10));
    QTest::newRow("line entering from the left")
        << entering << true << QRect(0, 5, 5, 5) << QList<QPoint>{{0, 4}};
    QPainterPath straddling;
    // Spans x from -10 to 15 and y from -10 to 10. Columns 0 to 15 and rows 0 to 10 remain, which
    // makes 16 x 11 with both edges included.
    straddling.addRect(QRectF(-10, -10, 25, 20));
    QTest::newRow("rectangle over the top-left corner")
        << straddling << false << QRect(0, 0, 16, 11) << QList<QPoint>();
    // Only the canvas part of the inside is scanned; this would take minutes.
    QPainterPath huge;
    huge.addRect(QRectF(-60000, -60000, 120000, 120000));
    QTest::newRow("rectangle far beyond the canvas")
        << huge << false << QRect(0, 0, 80, 60) << QList<QPoint>();
    QPainterPath outside;
    outside.addEllipse(QRectF(100, 10, 30, 30));
    QTest::newRow("oval wholly outside") << outside << false << QRect() << QList<QPoint>();
}

void TestMeasure::cellsWithinCanvas()
{
    QFETCH(QPainterPath, path);
    QFETCH(bool, outlineOnly);
    QFETCH(QRect, bounds);
    QFETCH(QList<QPoint>, absent);
    // Canvas and matrix have the same size, so canvas pixels and cells have the same numbers.
    const ViewMapping m(QSize(80, 60), QSize(80, 60));
    const QList<QPoint> cells = ShapeCells::within(path, outlineOnly, m);
    // Starts as a null rectangle, which does not affect a union. With no cells it stays null and
    // equals the QRect() of the oval outside.
    QRect covered;
    for (const QPoint &cell : cells)
        covered |= QRect(cell, QSize(1, 1));
    QCOMPARE(covered, bounds);
    for (const QPoint &cell : absent) {
        // Shows that the cell really is reported without the limit; otherwise its absence below
        // would prove nothing.
        QVERIFY(ShapeCells::of(path, outlineOnly, m).contains(cell));
        QVERIFY(!cells.contains(cell));
    }

    // Inside the canvas nothing is left out.
    QPainterPath inside;
    // The oval ends at x = 53 and y = 44, well inside 80 x 60, so both functions must give the
    // same cells in the same order.
    inside.addEllipse(QRectF(3, 4, 50, 40));
    QCOMPARE(ShapeCells::within(inside, false, m), ShapeCells::of(inside, false, m));
}

void TestMeasure::minMaxOnMeans()
{
    // Carries the same matrix, size and unit for the reference calculation, which takes the parsed
    // file instead of the means.
    ParseEntiy e;
    e.tempWidth = 30;
    e.tempHeight = 20;
    e.tempData = matrix(30, 20, noise);
    const MeanMatrix means(e.tempData, 30, 20);
    QList<QPoint> cells;
    // Takes every second column and every third row, 15 * 7 = 105 cells, so an extreme value
    // outside the selection must not be reported.
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 30; x += 2)
            cells.append(QPoint(x, y));
    e.info.deviceUnit = 1;
    const ThermalMinMax got = findMinMax(cells, means, 1);
    const ThermalMinMax want = LiteralStatistics::computeMinMax(e, cells);
    QCOMPARE(got.maxPos, want.maxPos);
    QCOMPARE(got.minPos, want.minPos);
    QCOMPARE(got.maxTemp, want.maxTemp);
    QCOMPARE(got.minTemp, want.minTemp);
    QCOMPARE(got.deviceUnit, 1);
    // Without cells there is no result, and the unit stays 0 although 1 was passed.
    QCOMPARE(findMinMax({}, means, 1).deviceUnit, 0);
}

// Runs without an application object, which painter paths and plain calculations do not need.
QTEST_APPLESS_MAIN(TestMeasure)
#include "tst_measure.moc"
