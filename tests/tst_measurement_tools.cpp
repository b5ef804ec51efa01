// Drawing on the canvas with the mouse: the five tools, their size checks and
// messages, the preview, clamping to the canvas, undo and clear.

#include "canvasfixture.h"
#include "drawlabel.h"
#include "literalstatistics.h"

#include <QtTest>
#include <cmath>

using namespace canvastest;

namespace {

// Gives a repeatable but scattered reading for a matrix cell. The unsigned products wrap around,
// and the remainder lies in 0 to 612, so readings run from -100 to 512. Cell (0, 0) hashes to 0
// and reads -100, which stands for -10.0 degrees because readings are in tenths.
int noise(int x, int y)
{
    const quint32 h = quint32(x) * 2654435761u ^ quint32(y) * 40503u;
    return int(h % 613u) - 100;
}

// The path must hold at least one element, since an empty one would ask for index -1.
QPointF lastPoint(const QPainterPath &path)
{
    return path.elementAt(path.elementCount() - 1);
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so a test starts on a
// newly made canvas and does not depend on what another test drew.
class TestMeasurementTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeChecks_data();
    void sizeChecks();
    void flatRectangleHasOnlyOutlineCells();
    void shapesCarryTheirStatistics_data();
    void shapesCarryTheirStatistics();
    void pointsInOneCellAreKeptOnce();
    void polygonTakesEveryMove();
    void otherButtonsOnlyPreview();
    void dragIsClampedToCanvas();
    void undoAndClear();
    void toolChangeKeepsShapes();

private:
    // Owns the canvas as its parent widget. Inside this class the name hides QObject::parent().
    QWidget *parent = nullptr;
    DrawLabel *canvas = nullptr;
    // Kept after loading so that a test can work out its expected values from the same matrix the
    // canvas was given. One test changes it, and init builds it anew.
    ParseEntiy entiy;
};

void TestMeasurementTools::init()
{
    parent = new QWidget;
    canvas = new DrawLabel(parent);
    // 240 x 320 picture in a 480 x 640 area: 2 canvas pixels per picture
    // pixel, 20 per matrix cell.
    entiy = makeEntiy(24, 32, noise);
    // Area and matrix have the same proportions, so one factor serves both axes: 480 / 24 and 640
    // / 32 are both 20. The coordinates and cell numbers in the tests rest on this factor, hence
    // the size check that follows.
    loadCanvas(canvas, QSize(480, 640), entiy, QSize(240, 320));
    QCOMPARE(canvas->size(), QSize(480, 640));
}

void TestMeasurementTools::cleanup()
{
    // Deleting the parent widget deletes the canvas with it, so that pointer is just reset and
    // must not be deleted again.
    delete parent;
    parent = nullptr;
    canvas = nullptr;
    QVERIFY(settleDetached());
}

void TestMeasurementTools::sizeChecks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPoint>>("drag");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // The limit of 25 is inclusive for a line: a length of exactly 25 is accepted. For a rectangle
    // or an oval it is exclusive, and the corner distance is logged first, whether or not the
    // shape is then kept.
    QTest::newRow("line of exactly 25")
        << int(DrawMode::Line) << QList<QPoint>{{10, 10}, {35, 10}} << true << none;
    QTest::newRow("line of 25 on a slant")
        << int(DrawMode::Line) << QList<QPoint>{{10, 10}, {25, 30}} << true << none;
    QTest::newRow("line of 24") << int(DrawMode::Line) << QList<QPoint>{{10, 10}, {34, 10}} << false
                                << QStringList{"直线距离太短"};
    QTest::newRow("line, click") << int(DrawMode::Line) << QList<QPoint>{{10, 10}, {10, 10}}
                                 << false << QStringList{"直线距离太短"};
    QTest::newRow("rectangle corners 25 apart")
        << int(DrawMode::Rect) << QList<QPoint>{{10, 10}, {25, 30}} << false
        << QStringList{"点距： 25", "矩形两点距离太短"};
    // Sides of 15 and 21 give the root of 225 + 441, about 25.807. One pixel less in height, as in
    // the row before, gives exactly 25 and is refused.
    QTest::newRow("rectangle corners just over 25 apart")
        << int(DrawMode::Rect) << QList<QPoint>{{10, 10}, {25, 31}} << true
        << QStringList{"点距： 25.807"};
    QTest::newRow("rectangle dragged up and left")
        << int(DrawMode::Rect) << QList<QPoint>{{40, 50}, {15, 19}} << true
        << QStringList{"点距： 39.8246"};
    // The corner distance alone decides, so a rectangle without any height is kept.
    QTest::newRow("rectangle of height 0")
        << int(DrawMode::Rect) << QList<QPoint>{{10, 10}, {110, 10}} << true
        << QStringList{"点距： 100"};
    QTest::newRow("oval corners 25 apart")
        << int(DrawMode::Oval) << QList<QPoint>{{10, 10}, {25, 30}} << false
        << QStringList{"点距： 25", "圆两点距离太短"};
    QTest::newRow("oval corners just over 25 apart")
        << int(DrawMode::Oval) << QList<QPoint>{{10, 10}, {25, 31}} << true
        << QStringList{"点距： 25.807"};
    // A polygon click is dropped without a message, unlike a click with the line tool.
    QTest::newRow("polygon, click")
        << int(DrawMode::Irregular) << QList<QPoint>{{10, 10}, {10, 10}} << false << none;
    // The perimeter includes the closing edge: 12 out and 12 back make 24, which is too short,
    // while 13 and 13 in the next row make 26.
    QTest::newRow("polygon with perimeter 24")
        << int(DrawMode::Irregular) << QList<QPoint>{{10, 10}, {22, 10}} << false
        << QStringList{"不规则图像路径距离太短"};
    QTest::newRow("polygon with perimeter 26")
        << int(DrawMode::Irregular) << QList<QPoint>{{10, 10}, {23, 10}} << true << none;
    QTest::newRow("polygon, triangle")
        << int(DrawMode::Irregular) << QList<QPoint>{{10, 10}, {50, 10}, {30, 40}} << true << none;
    QTest::newRow("point, click") << int(DrawMode::Point) << QList<QPoint>{{10, 10}, {10, 10}}
                                  << true << none;
}

void TestMeasurementTools::sizeChecks()
{
    QFETCH(int, mode);
    QFETCH(QList<QPoint>, drag);
    QFETCH(bool, added);
    QFETCH(QStringList, messages);

    canvas->setDrawMode(DrawMode(mode));
    LogCapture log;
    // The fetched variable hides the helper of the same name, so the call has to be qualified. The
    // log capture must already exist here, or the messages of the drag would be missed.
    canvastest::drag(canvas, drag);
    QCOMPARE(log.messages(), messages);
    QCOMPARE(canvas->drawnShapes().size(), added ? 1 : 0);
    // The preview goes with every left-button release.
    QVERIFY(canvas->previewShape().isEmpty());
    QVERIFY(canvas->polygonShape().isEmpty());
    // The rows end inside the canvas, so clamping leaves their last point as it is.
    QCOMPARE(canvas->releasePoint(), drag.last());
}

void TestMeasurementTools::flatRectangleHasOnlyOutlineCells()
{
    canvas->setDrawMode(DrawMode::Rect);
    drag(canvas, {{10, 10}, {110, 10}});
    QCOMPARE(canvas->drawnShapes().size(), 1);
    const QPainterPath path = canvas->drawnShapes().first().path;
    // A rectangle without height has no inside to fill, so both settings of the flag must give the
    // same list.
    QCOMPARE(canvas->cellsOf(path, false), canvas->cellsOf(path, true));
    // The drag from x 10 to x 110 crosses six cells, so 2001 entries mean that the list repeats
    // cells. Code that needs each cell once has to drop the repeats itself.
    QCOMPARE(canvas->cellsOf(path, false).size(), 2001);
}

void TestMeasurementTools::shapesCarryTheirStatistics_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPoint>>("drag");
    QTest::addColumn<bool>("outlineOnly");
    QTest::addColumn<int>("kind");

    // A line is measured along its path, the other three with their inside. The rectangle is
    // dragged from its lower right corner to its upper left, and the polygon bends inward at (200,
    // 300).
    QTest::newRow("line") << int(DrawMode::Line) << QList<QPoint>{{30, 40}, {300, 500}} << true
                          << int(ShapeKind::Line);
    QTest::newRow("rectangle") << int(DrawMode::Rect) << QList<QPoint>{{300, 500}, {30, 40}}
                               << false << int(ShapeKind::Rectangle);
    QTest::newRow("oval") << int(DrawMode::Oval) << QList<QPoint>{{30, 40}, {450, 600}} << false
                          << int(ShapeKind::Oval);
    QTest::newRow("polygon")
        << int(DrawMode::Irregular)
        << QList<QPoint>{{30, 40}, {400, 60}, {200, 300}, {450, 620}, {20, 500}} << false
        << int(ShapeKind::Polygon);
}

void TestMeasurementTools::shapesCarryTheirStatistics()
{
    QFETCH(int, mode);
    QFETCH(QList<QPoint>, drag);
    QFETCH(bool, outlineOnly);
    QFETCH(int, kind);

    // The unit is set before the entiy goes to the canvas and before the drag, because the
    // finished shape carries the unit along with its extremes. The expected values below are
    // computed from this same entiy.
    entiy.info.deviceUnit = 1;
    canvas->onParseEntiy(entiy);
    canvas->showPicture(filledPixmap(QSize(240, 320), Qt::black));
    canvas->setDrawMode(DrawMode(mode));
    canvastest::drag(canvas, drag);
    QCOMPARE(canvas->drawnShapes().size(), 1);
    const DrawPath &shape = canvas->drawnShapes().first();
    QCOMPARE(shape.type, int(DrawPath::PathShape));
    QVERIFY(shape.points.isEmpty()); // the stored copy drops its cells

    // The canvas's own mapping is used, so the expected cells are found at the same scale as the
    // drawn ones.
    const auto toCell = [this](const QPointF &p) { return canvas->mapPoint(p, true); };
    const QList<QPoint> cells = LiteralStatistics::cellsOf(shape.path, outlineOnly, toCell);
    const ThermalMinMax want = LiteralStatistics::computeMinMax(entiy, cells);
    QCOMPARE(shape.minMax.maxPos, want.maxPos);
    QCOMPARE(shape.minMax.minPos, want.minPos);
    QCOMPARE(shape.minMax.maxTemp, want.maxTemp);
    QCOMPARE(shape.minMax.minTemp, want.minTemp);
    QCOMPARE(shape.minMax.deviceUnit, 1);

    // Area statistics over the same cells, each counted once, raw readings.
    const LiteralStatistics::Area area = LiteralStatistics::areaStatistics(entiy, cells);
    const ShapeMeasurement &m = shape.measurement;
    QCOMPARE(int(m.kind), kind);
    QCOMPARE(m.cells, area.cells.size());
    QVERIFY(qAbs(m.mean - area.mean) < 1e-9);
    QVERIFY(qAbs(m.sd - area.sd) < 1e-9);
    // The area is a share of the whole matrix: 192 distinct cells out of 768 would give 0.25.
    QCOMPARE(m.area, area.cells.size() / (24.0 * 32.0));
    QCOMPARE(m.profile.size(), outlineOnly ? area.cells.size() : 0);
    // The drag covers 270 by 460 canvas pixels, about 533.4 along the slant, which makes roughly
    // 26.67 cells.
    if (outlineOnly) // 20 canvas pixels per cell
        QCOMPARE(m.length, std::hypot(270.0, 460.0) / 20.0);
}

void TestMeasurementTools::pointsInOneCellAreKeptOnce()
{
    canvas->setDrawMode(DrawMode::Point);
    drag(canvas, {{5, 5}, {5, 5}});
    drag(canvas, {{100, 100}, {19, 19}}); // released in the same cell
    QCOMPARE(canvas->drawnShapes().size(), 1);
    QCOMPARE(canvas->drawnShapes().first().type, int(DrawPath::PointShape));
    // The point is stored as a matrix cell, not as the canvas position (5, 5) of the click.
    QCOMPARE(canvas->drawnShapes().first().point, QPoint(0, 0));
    const ShapeMeasurement &m = canvas->drawnShapes().first().measurement;
    QCOMPARE(m.kind, ShapeKind::Point);
    QCOMPARE(m.cells, 1);
    // With a single cell the mean is that cell's reading, -100 / 10 = -10.0, and there is no
    // spread.
    QCOMPARE(m.mean, noise(0, 0) / 10.0);
    QCOMPARE(m.sd, 0.0);
    // x 19 still belongs to column 0 and x 20 is the first of column 1, so this click reaches a
    // new cell and adds a second shape.
    drag(canvas, {{20, 5}, {20, 5}});
    QCOMPARE(canvas->drawnShapes().size(), 2);
    QCOMPARE(canvas->drawnShapes().last().point, QPoint(1, 0));
    QVERIFY(canvas->previewShape().isEmpty()); // moving draws nothing with this tool
}

void TestMeasurementTools::polygonTakesEveryMove()
{
    canvas->setDrawMode(DrawMode::Irregular);
    mouse(canvas, QEvent::MouseButtonPress, {10, 10});
    for (const QPoint &p : {QPoint(60, 10), QPoint(60, 60), QPoint(10, 60)})
        mouse(canvas, QEvent::MouseMove, p);
    // While the drag lasts, the path holds the press and the three moves and is still open.
    QCOMPARE(canvas->polygonShape().elementCount(), 4);
    QCOMPARE(lastPoint(canvas->polygonShape()), QPointF(10, 60));
    mouse(canvas, QEvent::MouseButtonRelease, {30, 80});

    QCOMPARE(canvas->drawnShapes().size(), 1);
    const QPainterPath path = canvas->drawnShapes().first().path;
    QCOMPARE(path.elementCount(), 6); // press, three moves, release, closing edge
    // The release point becomes a corner of its own, at index 4 after the press and the three
    // moves. The closing edge then leads back to the press at (10, 10).
    QCOMPARE(QPointF(path.elementAt(4)), QPointF(30, 80));
    QCOMPARE(lastPoint(path), QPointF(10, 10));
    QVERIFY(canvas->polygonShape().isEmpty());
}

void TestMeasurementTools::otherButtonsOnlyPreview()
{
    canvas->setDrawMode(DrawMode::Line);
    mouse(canvas, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton);
    mouse(canvas, QEvent::MouseMove, {60, 10}, Qt::RightButton);
    QCOMPARE(canvas->previewShape().length(), 50.0);
    mouse(canvas, QEvent::MouseButtonRelease, {60, 10}, Qt::RightButton);
    QVERIFY(canvas->drawnShapes().isEmpty());
    QCOMPARE(canvas->previewShape().length(), 50.0); // stays until a left release

    canvas->setDrawMode(DrawMode::Irregular);
    mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::MiddleButton);
    mouse(canvas, QEvent::MouseMove, {200, 100}, Qt::MiddleButton);
    mouse(canvas, QEvent::MouseMove, {200, 200}, Qt::MiddleButton);
    // This release adds no corner: the path keeps its three elements, the press and two moves.
    mouse(canvas, QEvent::MouseButtonRelease, {200, 200}, Qt::MiddleButton);
    QVERIFY(canvas->drawnShapes().isEmpty());
    QCOMPARE(canvas->polygonShape().elementCount(), 3);

    // A left release drops both the preview and the open polygon, even with no left press before
    // it.
    mouse(canvas, QEvent::MouseButtonRelease, {5, 5});
    QVERIFY(canvas->previewShape().isEmpty());
    QVERIFY(canvas->polygonShape().isEmpty());
}

void TestMeasurementTools::dragIsClampedToCanvas()
{
    canvas->setDrawMode(DrawMode::Line);
    mouse(canvas, QEvent::MouseButtonPress, {100, 100});
    mouse(canvas, QEvent::MouseMove, {600, 100});
    // The largest coordinates are one below the canvas size. x 479 falls in column 23, the last
    // one, while 480 would give column 24, outside the matrix.
    QCOMPARE(lastPoint(canvas->previewShape()), QPointF(479, 100));
    mouse(canvas, QEvent::MouseMove, {-20, 700});
    QCOMPARE(lastPoint(canvas->previewShape()), QPointF(0, 639));
    mouse(canvas, QEvent::MouseButtonRelease, {600, -5});
    QCOMPARE(canvas->releasePoint(), QPoint(479, 0));
    QCOMPARE(canvas->drawnShapes().size(), 1);
    QCOMPARE(lastPoint(canvas->drawnShapes().first().path), QPointF(479, 0));

    // Every sample of a clamped drag maps into the matrix.
    canvas->setDrawMode(DrawMode::Oval);
    drag(canvas, {{10, 10}, {5000, 5000}});
    QCOMPARE(canvas->drawnShapes().size(), 2);
    const ThermalMinMax stats = canvas->drawnShapes().last().minMax;
    for (const QPoint &cell : {stats.maxPos, stats.minPos})
        QVERIFY(cell.x() >= 0 && cell.x() < 24 && cell.y() >= 0 && cell.y() < 32);
}

void TestMeasurementTools::undoAndClear()
{
    canvas->undoShape(); // nothing to undo
    QVERIFY(canvas->drawnShapes().isEmpty());

    canvas->setDrawMode(DrawMode::Line);
    // The lines lie at y 10, 60 and 110. Undo takes the newest, so those at 10 and 60 must remain,
    // in that order.
    for (int i = 0; i < 3; ++i)
        drag(canvas, {{10, 10 + 50 * i}, {200, 10 + 50 * i}});
    QCOMPARE(canvas->drawnShapes().size(), 3);
    canvas->undoShape();
    QCOMPARE(canvas->drawnShapes().size(), 2);
    QCOMPARE(lastPoint(canvas->drawnShapes().at(0).path), QPointF(200, 10));
    QCOMPARE(lastPoint(canvas->drawnShapes().at(1).path), QPointF(200, 60));

    // Clearing leaves a preview being dragged alone.
    mouse(canvas, QEvent::MouseButtonPress, {10, 300}, Qt::RightButton);
    mouse(canvas, QEvent::MouseMove, {90, 300}, Qt::RightButton);
    canvas->clearShapes();
    QVERIFY(canvas->drawnShapes().isEmpty());
    QCOMPARE(canvas->previewShape().length(), 80.0);
    // Clearing is not a step that undo takes back, so the list stays empty.
    canvas->undoShape();
    QVERIFY(canvas->drawnShapes().isEmpty());
}

void TestMeasurementTools::toolChangeKeepsShapes()
{
    DrawLabel fresh;
    QCOMPARE(int(fresh.drawMode()), int(DrawMode::Point));

    canvas->setDrawMode(DrawMode::Rect);
    drag(canvas, {{10, 10}, {100, 100}});
    // The list runs through the four other tools and returns to the one the shape was drawn with.
    for (const DrawMode mode :
         {DrawMode::Line, DrawMode::Oval, DrawMode::Point, DrawMode::Irregular, DrawMode::Rect}) {
        canvas->setDrawMode(DrawMode(mode));
        QCOMPARE(canvas->drawMode(), mode);
    }
    QCOMPARE(canvas->drawnShapes().size(), 1);
}

QTEST_MAIN(TestMeasurementTools)
#include "tst_measurement_tools.moc"
