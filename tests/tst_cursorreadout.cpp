// The reading under the cursor: a tool tip over the picture that names the
// raw reading of the cell in the unit with its column and row, follows the
// cursor, and keeps out of the way of drawing; nothing of it is painted.

#include "canvasfixture.h"
#include "drawlabel.h"
#include "formattemperature.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

using namespace canvastest;

namespace {

// Neighbours differ by 10 degrees, so a cell's reading is never the mean of
// its 3 x 3 neighbourhood.
int checkered(int x, int y)
{
    return 200 + 7 * x - 3 * y + ((x + y) % 2 ? 50 : -50);
}

void hover(QWidget *canvas, const QPoint &pos)
{
    mouse(canvas, QEvent::MouseMove, pos, Qt::NoButton);
}

QWidget *tipLabel()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            return window;
    return nullptr;
}

// Hidden, or on its way out (a hidden tip lingers for a moment).
bool tipGone()
{
    return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
}

} // namespace

class TestCursorReadout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesTheCellUnderTheCursor_data();
    void namesTheCellUnderTheCursor();
    void followsTheCursor();
    void restingBringsItBack();
    void noneWhileDrawing();
    void hoveringDrawsNothing();
    void noneWithoutAPicture();
    void noneWhileAFileIsRead();

private:
    void hideTip();
    QWidget *parent = nullptr;
    TestCanvas *canvas = nullptr;
};

void TestCursorReadout::init()
{
    parent = new QWidget;
    parent->resize(600, 700);
    canvas = new TestCanvas(parent);
    canvas->renderSize = QSize();
    // 240 x 320 picture in a 480 x 640 area, a matrix of 24 x 32 cells: 20
    // canvas pixels per cell.
    loadCanvas(canvas, QSize(480, 640), makeEntiy(24, 32, checkered), QSize(240, 320));
    QCOMPARE(canvas->size(), QSize(480, 640));
    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent));
}

void TestCursorReadout::cleanup()
{
    hideTip();
    delete parent;
    parent = nullptr;
    canvas = nullptr;
    QVERIFY(settleDetached());
}

void TestCursorReadout::hideTip()
{
    QToolTip::hideText();
    QVERIFY(tipGone());
}

void TestCursorReadout::namesTheCellUnderTheCursor_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tip");
    // Cell (3, 2): 200 + 21 - 6 + 50 tenths; its 3 x 3 mean is 22.1 degrees.
    QTest::newRow("Celsius, English") << QPoint(70, 50) << 0 << 1 << "26.5℃\nColumn 3, row 2";
    QTest::newRow("Fahrenheit, Chinese") << QPoint(79, 59) << 1 << 0 << "79.7℉\n列 3，行 2";
    // Cell (0, 0), the corner: 200 - 50 tenths.
    QTest::newRow("Kelvin, corner") << QPoint(0, 0) << 2 << 1 << "288.1K\nColumn 0, row 0";
    // The last pixel is in the last cell: 200 + 161 - 93 - 50 tenths.
    QTest::newRow("last pixel") << QPoint(479, 639) << 0 << 0 << "21.8℃\n列 23，行 31";
}

void TestCursorReadout::namesTheCellUnderTheCursor()
{
    QFETCH(QPoint, pos);
    QFETCH(int, unit);
    QFETCH(int, language);
    QFETCH(QString, tip);
    canvas->setTempUnit(unit);
    canvas->setReadoutLanguage(language);
    hover(canvas, pos);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    QCOMPARE(canvas->readoutAt(pos), tip);
    // The reading itself, not the 3 x 3 mean the shape labels show.
    const QPoint cell = canvas->mapPoint(pos, true);
    QVERIFY(!tip.startsWith(formatTemperature(canvas->cellValue(cell), unit)));
}

void TestCursorReadout::followsTheCursor()
{
    canvas->setReadoutLanguage(1);
    hover(canvas, QPoint(70, 50));
    QWidget *tip = tipLabel();
    QVERIFY(tip);
    const QPoint first = tip->pos();

    // Within the same cell the text stays and the tip moves with the cursor.
    hover(canvas, QPoint(75, 57));
    QCOMPARE(QToolTip::text(), QString("26.5℃\nColumn 3, row 2"));
    QCOMPARE(tipLabel(), tip);
    QCOMPARE(tip->pos(), first + QPoint(5, 7));

    // Into the next cell.
    hover(canvas, QPoint(95, 57));
    QCOMPARE(QToolTip::text(), QString("17.2℃\nColumn 4, row 2"));
    QCOMPARE(tipLabel()->pos(), first + QPoint(25, 7));
}

// A tool tip event, as Qt sends one when the cursor rests, shows it too.
void TestCursorReadout::restingBringsItBack()
{
    canvas->setReadoutLanguage(1);
    const QPoint pos(150, 210);
    QHelpEvent rest(QEvent::ToolTip, pos, canvas->mapToGlobal(pos));
    QVERIFY(QApplication::sendEvent(canvas, &rest));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("26.9℃\nColumn 7, row 10"));
}

void TestCursorReadout::noneWhileDrawing()
{
    canvas->setDrawMode(DrawMode::Line);
    hover(canvas, QPoint(20, 20));
    QVERIFY(QToolTip::isVisible());

    // A press puts it away; moves with the button held draw the preview only.
    mouse(canvas, QEvent::MouseButtonPress, QPoint(20, 20));
    QVERIFY(tipGone());
    mouse(canvas, QEvent::MouseMove, QPoint(200, 20));
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(canvas->previewShape().currentPosition(), QPointF(200, 20));
    mouse(canvas, QEvent::MouseButtonRelease, QPoint(200, 20));
    QCOMPARE(canvas->drawnShapes().size(), 1);
    hover(canvas, QPoint(60, 60));
    QVERIFY(QToolTip::isVisible());
    hideTip();

    // A right-button drag leaves its preview until the next left release: the
    // shape is still being drawn, and hovering neither reads nor moves it.
    drag(canvas, {QPoint(20, 100), QPoint(300, 100)}, Qt::RightButton);
    const QPainterPath preview = canvas->previewShape();
    QVERIFY(!preview.isEmpty());
    hover(canvas, QPoint(60, 300));
    QVERIFY(!QToolTip::isVisible());
    QCOMPARE(canvas->previewShape(), preview);
    QCOMPARE(canvas->drawnShapes().size(), 1);
    QVERIFY(!canvas->readoutAt(QPoint(60, 300)).isEmpty());
}

// The tip is a window of its own: the canvas, and so a saved picture, looks
// the same with it as without.
void TestCursorReadout::hoveringDrawsNothing()
{
    for (const DrawMode mode :
         {DrawMode::Line, DrawMode::Rect, DrawMode::Oval, DrawMode::Point, DrawMode::Irregular}) {
        canvas->setDrawMode(mode);
        const QImage before = canvas->grab().toImage();
        hover(canvas, QPoint(40, 40));
        hover(canvas, QPoint(300, 400));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(canvas->grab().toImage(), before);
        QVERIFY(canvas->previewShape().isEmpty());
        QVERIFY(canvas->polygonShape().isEmpty());
        QVERIFY(canvas->drawnShapes().isEmpty());
    }
}

void TestCursorReadout::noneWithoutAPicture()
{
    // Before any file.
    DrawLabel empty(parent);
    setArea(&empty, QSize(480, 640));
    empty.resize(480, 640);
    hover(&empty, QPoint(70, 50));
    QVERIFY(!QToolTip::isVisible());

    // A usable file whose picture has not been shown: no cell can be mapped.
    DrawLabel unshown(parent);
    setArea(&unshown, QSize(480, 640));
    unshown.resize(480, 640);
    LoadedFile file = LoadedFile::prepare(makeEntiy(24, 32, checkered));
    file.pictureSize = QSize();
    unshown.onLoaded(file);
    QVERIFY(unshown.imageLoaded());
    hover(&unshown, QPoint(70, 50));
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(unshown.readoutAt(QPoint(70, 50)).isEmpty());
}

void TestCursorReadout::noneWhileAFileIsRead()
{
    QTemporaryDir dir;
    const QString path =
        writeFile(dir.path(), QStringLiteral("next.jpg"), radiometricFile(24, 32, checkered, true));
    hover(canvas, QPoint(70, 50));
    QVERIFY(QToolTip::isVisible());
    canvas->gateParses = true;
    canvas->openFile(path);
    // Opening puts the tip of the previous file away.
    QVERIFY(tipGone());
    hover(canvas, QPoint(70, 50));
    QVERIFY(!QToolTip::isVisible());
    QVERIFY(canvas->readoutAt(QPoint(70, 50)).isEmpty());
    canvas->finishWorkers();
}

QTEST_MAIN(TestCursorReadout)
#include "tst_cursorreadout.moc"
