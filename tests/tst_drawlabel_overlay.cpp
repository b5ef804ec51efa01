// Painting the canvas: marker images, where labels go near the edges, the
// camera's own extremes, shapes with their markers, and what is not painted.

#include "canvasfixture.h"
#include "drawlabel.h"
#include "formatminmax.h"
#include "formattemperature.h"
#include "textmetrics.h"

#include <QPainter>
#include <QtTest>

using namespace canvastest;

namespace {

// The same value for every cell, for tests where only geometry matters: no result can depend on
// where a hot or cold cell lies.
int flat(int, int)
{
    return 250;
}

// With empty render flags Qt draws neither the window background nor child widgets, so a pixel the
// canvas leaves alone keeps the fill colour exactly. The fill has to come first because a new
// QImage holds uninitialised pixels. Its odd, translucent default makes untouched pixels easy to
// tell from painted ones.
QImage paintCanvas(DrawLabel *canvas, QRgb background = qRgba(0x12, 0x34, 0x56, 0x78))
{
    QImage image(canvas->size(), QImage::Format_ARGB32);
    image.fill(background);
    canvas->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Bounds of the pixels that show the label box and nothing else.
QRect boxBounds(const QImage &image)
{
    // Starts null and grows by one pixel per match, so an image without a box yields a null
    // rectangle. The match is exact: it works over a transparent image, while over an opaque one
    // the box blends with what lies below and nothing is found.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgba(0, 0, 0, 0x66))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Alpha takes part in the comparison, so a half-faded edge pixel of the right hue does not count.
bool isColor(const QImage &image, const QPoint &p, const QColor &color)
{
    return image.pixelColor(p) == color;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which then runs once per
// row. Placement is first checked as plain arithmetic through markerLabelRect; the painting tests
// then compare real pixels with it.
class TestDrawLabelOverlay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so no shapes, unit
    // or picture carry over.
    void init();
    void cleanup();

    void markerImagesAreCompiledIn_data();
    void markerImagesAreCompiledIn();
    void labelPlacement_data();
    void labelPlacement();
    void markerPaintsBoxAtLabelPlace_data();
    void markerPaintsBoxAtLabelPlace();
    void cameraExtremesOnTheirGrid();
    void shapesArePaintedWithMarkers();
    void nothingWithoutFile();
    void onlyPictureAfterFailedFile();
    void labelsFollowUnit_data();
    void labelsFollowUnit();

private:
    QWidget *parent = nullptr;
    // Goes with parent, which is the only one of the two that cleanup deletes.
    TestCanvas *canvas = nullptr;
};

void TestDrawLabelOverlay::init()
{
    parent = new QWidget;
    canvas = new TestCanvas(parent);
}

void TestDrawLabelOverlay::cleanup()
{
    // Has to run while the widgets still exist, hence before the delete.
    TestCanvas::settleAll(parent);
    delete parent;
    parent = nullptr;
    canvas = nullptr;
}

void TestDrawLabelOverlay::markerImagesAreCompiledIn_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("color");
    // A pixel that must be fully opaque in the marker's colour; "clear" is one that must be fully
    // transparent.
    QTest::addColumn<QPoint>("stroke");
    QTest::addColumn<QPoint>("clear");

    QTest::newRow("shape maximum")
        << ":/res/max_cursor.png" << 128 << QColor("#990033") << QPoint(64, 3) << QPoint(64, 64);
    QTest::newRow("shape minimum")
        << ":/res/min_cursor.png" << 128 << QColor("#006633") << QPoint(36, 64) << QPoint(10, 10);
    QTest::newRow("point") << ":/res/point_cursor.png" << 128 << QColor("#0066cc")
                           << QPoint(125, 64) << QPoint(120, 120);
    QTest::newRow("image maximum") << ":/res/ic_view_max_cursor.png" << 534 << QColor("#ff0000")
                                   << QPoint(10, 10) << QPoint(150, 150);
    QTest::newRow("image minimum") << ":/res/ic_view_min_cursor.png" << 534 << QColor("#00ff00")
                                   << QPoint(267, 267) << QPoint(267, 10);
    QTest::newRow("image centre") << ":/res/ic_view_center_cursor.png" << 534 << QColor("#ffffff")
                                  << QPoint(267, 147) << QPoint(267, 267);
}

void TestDrawLabelOverlay::markerImagesAreCompiledIn()
{
    QFETCH(QString, resource);
    QFETCH(int, size);
    QFETCH(QColor, color);
    QFETCH(QPoint, stroke);
    QFETCH(QPoint, clear);

    const QImage image(resource);
    // A resource that was not linked in loads as a null image of size 0 x 0 and fails here, before
    // any pixel is read.
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.pixelColor(stroke), color);
    QCOMPARE(image.pixelColor(clear).alpha(), 0);
    // Every visible pixel has the marker's colour; only edges fade.
    for (int y = 0; y < size; y += 3)
        for (int x = 0; x < size; x += 3) {
            // rgb() ignores alpha, so a faded edge pixel passes as long as its hue is unchanged.
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0)
                QVERIFY2(c.rgb() == color.rgb(), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
}

void TestDrawLabelOverlay::labelPlacement_data()
{
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QRect>("rect");

    const QSize text(80, 20);
    // x = 200 - 80 / 2 = 160. y = 200 + 12.5, half of the 25 pixel marker, = 212.5, cut to 212.
    QTest::newRow("centred below") << QPointF(200, 200) << text << QRect(160, 212, 80, 20);
    // 101 - 40.5 = 60.5 is cut to 60, not rounded up.
    QTest::newRow("odd width") << QPointF(101, 100) << QSize(81, 20) << QRect(60, 112, 81, 20);
    // Centred, the label would span 430 to 510 on a canvas 480 wide, so it moves left to 480 - 80
    // = 400.
    QTest::newRow("right edge: ends at the edge")
        << QPointF(470, 200) << text << QRect(400, 212, 80, 20);
    QTest::newRow("left edge: starts at 0") << QPointF(10, 200) << text << QRect(0, 212, 80, 20);
    QTest::newRow("left edge, just inside") << QPointF(40, 200) << text << QRect(0, 212, 80, 20);
    // Below the marker it would end at 620 + 12.5 + 20 = 652.5, past 640, so it flips above: 620 -
    // 12.5 - 20 = 587.5, cut to 587.
    QTest::newRow("bottom edge: above the marker")
        << QPointF(200, 620) << text << QRect(160, 587, 80, 20);
    // Ends at 607 + 12.5 + 20 = 639.5, still within 640, so it stays below.
    QTest::newRow("bottom edge, just fits") << QPointF(200, 607) << text << QRect(160, 619, 80, 20);
    QTest::newRow("bottom-right corner") << QPointF(479, 639) << text << QRect(400, 606, 80, 20);
    // Both edges cannot be met; the right one wins: 480 - 500 = -20.
    QTest::newRow("wider than the canvas")
        << QPointF(240, 100) << QSize(500, 20) << QRect(-20, 112, 500, 20);
}

void TestDrawLabelOverlay::labelPlacement()
{
    QFETCH(QPointF, anchor);
    QFETCH(QSize, text);
    QFETCH(QRect, rect);

    loadCanvas(canvas, QSize(480, 640), makeEntiy(24, 32, flat), QSize(240, 320));
    // The expected rectangles hold only for this canvas size.
    QCOMPARE(canvas->size(), QSize(480, 640));
    QCOMPARE(canvas->markerLabelRect(anchor, text), rect);
}

void TestDrawLabelOverlay::markerPaintsBoxAtLabelPlace_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("edge");

    // 20 canvas pixels per cell.
    QTest::newRow("inside") << QPoint(10, 10) << int(DrawLabel::MarkerKind::Max) << "none";
    // Columns run from 0 to 23 and rows from 0 to 31, so the edge rows use the last column, the
    // first column and the last row.
    QTest::newRow("right edge") << QPoint(23, 10) << int(DrawLabel::MarkerKind::Min) << "right";
    QTest::newRow("left edge") << QPoint(0, 10) << int(DrawLabel::MarkerKind::Point) << "left";
    QTest::newRow("bottom edge") << QPoint(10, 31) << int(DrawLabel::MarkerKind::Max) << "bottom";
}

void TestDrawLabelOverlay::markerPaintsBoxAtLabelPlace()
{
    QFETCH(QPoint, cell);
    QFETCH(int, kind);
    QFETCH(QString, edge);

    loadCanvas(canvas, QSize(480, 640), makeEntiy(24, 32, flat), QSize(240, 320));
    QImage image(480, 640, QImage::Format_ARGB32_Premultiplied);
    // Over full transparency the box keeps its own colour and alpha, which boxBounds needs for its
    // exact match.
    image.fill(Qt::transparent);
    const QString text = formatTemperature(-12.3f, int(TempUnit::Fahrenheit));
    QRect expected;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPointSize(font.pointSize() + 5);
        // Set before the metrics are taken, so that the text is measured in the font the marker is
        // drawn with.
        painter.setFont(font);
        // Qt 5's line height on either Qt (tst_textmetrics holds it to
        // QFontMetrics on Qt 5).
        const TextMetrics metrics(painter.font(), painter.device());
        const int tw = metrics.horizontalAdvance(text);
        const int th = metrics.height();
        const QPoint at = canvas->mapPoint(cell, false);
        expected = canvas->markerLabelRect(at, QSize(tw, th));
        // Makes sure each row really meets the edge it names; a label narrow enough to fit centred
        // would otherwise pass without testing the clamp.
        if (edge == "right")
            QCOMPARE(expected.x() + expected.width(), 480);
        else if (edge == "left")
            QCOMPARE(expected.x(), 0);
        else if (edge == "bottom")
            QCOMPARE(expected.y(), int(at.y() - 12.5 - th));
        else
            QCOMPARE(expected.topLeft(), QPoint(int(at.x() - tw * 0.5), int(at.y() + 12.5)));

        QPen pen(Qt::blue);
        painter.setPen(pen);
        canvas->drawMarker(&painter, cell, text, DrawLabel::MarkerKind(kind));
        QCOMPARE(painter.pen().color(), QColor(Qt::blue)); // the pen colour is restored
    }
    // The inner block has ended the painter, so the image is complete here.
    QCOMPARE(boxBounds(image), expected);

    // The marker image sits centred on the cell's corner, 25 pixels square.
    const QColor colors[] = {QColor("#990033"), QColor("#006633"), QColor("#0066cc")};
    const QPoint at = canvas->mapPoint(cell, false);
    const QRect marker(int(at.x() - 12.5f), int(at.y() - 12.5f), 25, 25);
    bool found = false;
    // Near an edge part of the square lies outside the image and is skipped. The colours are
    // indexed by the MarkerKind value, so their order must follow the enum. One exact pixel is
    // enough, since scaling blends the rest.
    for (int y = marker.top(); y <= marker.bottom(); ++y)
        for (int x = marker.left(); x <= marker.right(); ++x)
            found |= image.rect().contains(x, y) && isColor(image, QPoint(x, y), colors[kind]);
    QVERIFY(found);
}

void TestDrawLabelOverlay::cameraExtremesOnTheirGrid()
{
    // Device points are on a 240 x 320 frame whatever the matrix size.
    ParseEntiy e = makeEntiy(7, 5, flat);
    // 120 of 240 across 480 pixels gives 240, and 160 of 320 down 640 gives 320. Scaled by the 7 x
    // 5 matrix instead, the points would land elsewhere.
    e.info.feat.maxPoint.x = 120;
    e.info.feat.maxPoint.y = 160;
    e.info.feat.maxPoint.temp = 812;
    e.info.feat.minPoint.x = 24;
    e.info.feat.minPoint.y = 32;
    e.info.feat.minPoint.temp = -55;
    loadCanvas(canvas, QSize(480, 640), e, QSize(240, 320), Qt::black);

    // Must exist before painting, which is when the converted positions are logged.
    LogCapture log;
    const QImage image = paintCanvas(canvas);
    QVERIFY(log.messages().contains(QStringLiteral("最高温转换后： QPoint(240,320)")));
    QVERIFY(log.messages().contains(QStringLiteral("最低温转换后： QPoint(48,64)")));

    const QColor red("#ff0000");
    // 240 - 12.5 is cut to 227, and 25 pixels from there end at 251; vertically 307 to 331. The
    // checks after the loop look one pixel further out.
    for (const QPoint &corner :
         {QPoint(227, 307), QPoint(251, 307), QPoint(227, 331), QPoint(251, 331)})
        QVERIFY2(isColor(image, corner, red),
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    QVERIFY(!isColor(image, QPoint(226, 306), red));
    QVERIFY(!isColor(image, QPoint(252, 332), red));

    const QColor green("#00ff00");
    // The same sum around (48, 64): 35 to 59 across and 51 to 75 down.
    QVERIFY(isColor(image, QPoint(35, 51), green));
    QVERIFY(isColor(image, QPoint(59, 75), green));
    QVERIFY(!isColor(image, QPoint(34, 50), green));

    // The centre marker, 50 pixels square around the middle, is white.
    bool white = false;
    for (int x = 215; x < 265; ++x)
        white |= isColor(image, QPoint(x, 320), Qt::white);
    QVERIFY(white);
}

void TestDrawLabelOverlay::shapesArePaintedWithMarkers()
{
    // Values grow to the right and downwards, so a rectangle has its minimum at the top left and
    // its maximum at the bottom right, in different cells.
    loadCanvas(canvas, QSize(480, 640), makeEntiy(24, 32, [](int x, int y) { return x * 10 + y; }),
               QSize(240, 320), Qt::black);
    canvas->setDrawMode(DrawMode::Rect);
    drag(canvas, {{100, 100}, {300, 400}});
    QCOMPARE(canvas->drawnShapes().size(), 1);
    const ThermalMinMax stats = canvas->drawnShapes().first().minMax;
    QVERIFY(stats.maxPos != stats.minPos);

    const QImage image = paintCanvas(canvas);
    // The outline, 3 pixels wide around y = 100, antialiased.
    QCOMPARE(image.pixelColor(200, 99), QColor(Qt::green));
    // A 3 pixel pen centred on y = 100 covers 98.5 to 101.5, so rows 99 and 100 are solid green.
    // Row 103 is still black, as the shape is not filled.
    QCOMPARE(image.pixelColor(200, 100), QColor(Qt::green));
    QCOMPARE(image.pixelColor(200, 103), QColor(Qt::black));
    // The markers land on the corners of their cells.
    const auto has = [&](const QPoint &cell, const QColor &color) {
        const QPoint at = canvas->mapPoint(cell, false);
        for (int y = at.y() - 12; y < at.y() + 12; ++y)
            for (int x = at.x() - 12; x < at.x() + 12; ++x)
                if (isColor(image, QPoint(x, y), color))
                    return true;
        return false;
    };
    QVERIFY(has(stats.maxPos, QColor("#990033")));
    QVERIFY(has(stats.minPos, QColor("#006633")));
}

void TestDrawLabelOverlay::nothingWithoutFile()
{
    // No file is loaded to give the canvas a size, so it is set by hand.
    canvas->resize(200, 100);
    const QRgb background = qRgba(0x12, 0x34, 0x56, 0x78);
    const QImage image = paintCanvas(canvas, background);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), background);
}

void TestDrawLabelOverlay::onlyPictureAfterFailedFile()
{
    loadCanvas(canvas, QSize(480, 640), makeEntiy(24, 32, flat), QSize(240, 320), Qt::magenta);
    canvas->setDrawMode(DrawMode::Point);
    // Leaves a point shape on the canvas, so there is something that the failed file has to
    // remove.
    drag(canvas, {{100, 100}, {100, 100}});
    ParseEntiy broken = makeEntiy(24, 32, flat);
    // Without its grey data the entity counts as failed, which imageLoaded() confirms below.
    broken.greyData.clear();
    canvas->onParseEntiy(broken);
    QVERIFY(!canvas->imageLoaded());
    const QImage image = paintCanvas(canvas);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::magenta));
}

void TestDrawLabelOverlay::labelsFollowUnit_data()
{
    QTest::addColumn<float>("maxTemp");
    QTest::addColumn<float>("minTemp");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("minText");

    // 36.6 x 1.8 + 32 = 97.88, shown as 97.9; -4.5 x 1.8 + 32 = 23.9.
    QTest::newRow("Fahrenheit") << 36.6f << -4.5f << int(TempUnit::Fahrenheit)
                                << QString("97.9\u2109") << QString("23.9\u2109");
    QTest::newRow("Celsius") << 36.6f << -4.5f << int(TempUnit::Celsius) << QString("36.6\u2103")
                             << QString("-4.5\u2103");
    // 273.15 reads 273.1 because the nearest binary value lies just below it; 298.15 likewise. The
    // maximum is below the minimum here: each text depends on its own field alone.
    QTest::newRow("Kelvin") << 0.0f << 25.0f << int(TempUnit::Kelvin) << QString("273.1K")
                            << QString("298.1K");
    // A number outside the known units gives empty text rather than a fallback unit.
    QTest::newRow("unknown unit") << 1.0f << 2.0f << 3 << QString() << QString();
}

void TestDrawLabelOverlay::labelsFollowUnit()
{
    QFETCH(float, maxTemp);
    QFETCH(float, minTemp);
    QFETCH(int, unit);
    QFETCH(QString, maxText);
    QFETCH(QString, minText);

    ThermalMinMax stats;
    stats.maxTemp = maxTemp;
    stats.minTemp = minTemp;
    // The flag picks the field: false for the maximum, true for the minimum.
    QCOMPARE(formatMinMax(stats, false, unit), maxText);
    QCOMPARE(formatMinMax(stats, true, unit), minText);

    // The canvas keeps the number as given, even the unknown 3.
    canvas->setTempUnit(unit);
    QCOMPARE(canvas->getTempUnit(), unit);
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestDrawLabelOverlay)
#include "tst_drawlabel_overlay.moc"
