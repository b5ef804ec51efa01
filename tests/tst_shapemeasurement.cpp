// Area statistics of a shape over the raw matrix: known answers, and the
// plain double-precision sums over the distinct cells on a table of shapes.

#include "literalstatistics.h"
#include "rawmatrix.h"
#include "shapecells.h"
#include "shapemeasurement.h"
#include "shapepaths.h"

#include <QtEndian>
#include <QtTest>
#include <cmath>

// addColumn and QFETCH need these types known to the metatype system, and the macro has to stand
// at global scope. Pattern is therefore registered only after its unnamed namespace has closed.
Q_DECLARE_METATYPE(QPainterPath)
Q_DECLARE_METATYPE(ShapeKind)

using namespace ShapePaths;

namespace {

enum class Pattern { Uniform, Gradient, Step, Hot, Noise };

// Gives the reading of one cell in tenths of a degree. Gradient rises by one degree per step along
// either axis, so cell (2, 3) gives 50, that is 5.0 degrees.
int tenths(Pattern pattern, int x, int y)
{
    switch (pattern) {
    case Pattern::Uniform:
        return 250;
    case Pattern::Gradient:
        return 10 * (x + y);
    case Pattern::Step:
        return x < 7 ? 200 : 300;
    case Pattern::Hot:
        return 30000 + x % 2; // 3000.0 and 3000.1 degrees
    case Pattern::Noise:
        break;
    }
    // Unsigned arithmetic wraps without undefined behaviour, so a cell gets the same value on
    // every run. The remainder lies in 0 to 996, which makes readings from -200 to 796 tenths and
    // so covers negative temperatures too.
    const quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(x * y) * 83492791u;
    return int(h % 997u) - 200;
}

// Lays the pattern out row by row as little-endian 16-bit values, two bytes a cell, whatever the
// byte order of the host. The largest reading, 30001, still fits a qint16.
ParseEntiy entiyOf(Pattern pattern, const QSize &size)
{
    ParseEntiy e;
    e.tempWidth = size.width();
    e.tempHeight = size.height();
    e.tempData = QByteArray(2 * size.width() * size.height(), '\0');
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            qToLittleEndian<qint16>(qint16(tenths(pattern, x, y)),
                                    reinterpret_cast<uchar *>(e.tempData.data()) +
                                        2 * (y * size.width() + x));
    return e;
}

QList<QPoint> block(const QRect &r)
{
    QList<QPoint> cells;
    // QRect's bottom() and right() are the last cells inside, hence the <=. QRect(2, 3, 3, 3)
    // gives x 2 to 4 and y 3 to 5, nine cells.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            cells.append(QPoint(x, y));
    return cells;
}

} // namespace

Q_DECLARE_METATYPE(Pattern)

class TestShapeMeasurement : public QObject
{
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
    void lineAcrossStep_data();
    void lineAcrossStep();
    void matchesPlainSums_data();
    void matchesPlainSums();
    void withoutMatrix();
};

void TestShapeMeasurement::knownAnswers_data()
{
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("sd");

    const QList<QPoint> square = block(QRect(2, 3, 3, 3));
    // 27 entries but nine distinct cells: repeats must not raise the count or the area.
    QTest::newRow("uniform matrix, every cell listed three times")
        << Pattern::Uniform << square + square + square << 9 << 25.0 << 0.0;
    // The distinct readings are 0, 1, 2 and 3. Their squared distances from 1.5 add up to 5, and 5
    // / 4 = 1.25, so the deviation divides by the count and not by the count less one.
    QTest::newRow("gradient along a row, repeats in between")
        << Pattern::Gradient
        << QList<QPoint>{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 0}, {3, 0}, {3, 0}} << 4 << 1.5
        << std::sqrt(1.25);
    // Readings 0 to 3 in the first row and 1 to 4 in the second: the sum 16 over 8 cells is 2, and
    // the mean square 5.5 less 4 leaves a variance of 1.5.
    QTest::newRow("gradient over a block")
        << Pattern::Gradient << block(QRect(0, 0, 4, 2)) << 8 << 2.0 << std::sqrt(1.5);
    // Only (2, 3) lies on the 20 by 10 matrix. Checking x and y separately matters: (-1, 3) would
    // have the flat index 59, which is the valid cell (19, 2).
    QTest::newRow("cells off the matrix are left out")
        << Pattern::Gradient << QList<QPoint>{{-1, 0}, {0, -1}, {20, 0}, {0, 10}, {2, 3}, {-1, 3}}
        << 1 << 5.0 << 0.0;
    // An empty selection yields zeros rather than a division by zero.
    QTest::newRow("nothing on the matrix")
        << Pattern::Gradient << QList<QPoint>{{-5, -5}, {25, 3}} << 0 << 0.0 << 0.0;
    // A tenth of a degree of spread at 3000 degrees: no cancellation.
    QTest::newRow("hot readings far from zero")
        << Pattern::Hot << block(QRect(0, 0, 4, 1)) << 4 << 3000.05 << 0.05;
}

void TestShapeMeasurement::knownAnswers()
{
    QFETCH(Pattern, pattern);
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, count);
    QFETCH(double, mean);
    QFETCH(double, sd);
    const QSize size(20, 10);
    const RawMatrix matrix(entiyOf(pattern, size));
    // Canvas and matrix have the same size, so the mapping is one to one; the cells are handed in
    // directly and the path is left empty.
    const ShapeMeasurement m = ShapeMeasurement::of(ShapeKind::Polygon, QPainterPath(), cells,
                                                    ViewMapping(size, size), matrix);
    QCOMPARE(m.kind, ShapeKind::Polygon);
    QCOMPARE(m.cells, count);
    QVERIFY2(std::abs(m.mean - mean) < 1e-9, qPrintable(QString::number(m.mean, 'g', 17)));
    QVERIFY2(std::abs(m.sd - sd) < 1e-9, qPrintable(QString::number(m.sd, 'g', 17)));
    // Area is the share of the whole matrix, here of 20 * 10 = 200 cells: nine cells give 0.045.
    QCOMPARE(m.area, count / 200.0);
    // Only a line carries a profile, and the empty path has length zero.
    QVERIFY(m.profile.isEmpty());
    QCOMPARE(m.length, 0.0);
}

void TestShapeMeasurement::lineAcrossStep_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<bool>("fromCold");
    // Cells 2 to 12 of row 5: five at 20 degrees, then six at 30.
    QTest::newRow("cold to hot, one pixel per cell")
        << line(QPointF(2.5, 5.5), QPointF(12.5, 5.5)) << QSize(20, 10) << true;
    QTest::newRow("hot to cold, one pixel per cell")
        << line(QPointF(12.5, 5.5), QPointF(2.5, 5.5)) << QSize(20, 10) << false;
    // Canvas coordinates are halved here, so (5, 11) lands on (2.5, 5.5) and the same eleven cells
    // are expected as in the first row.
    QTest::newRow("cold to hot, two pixels per cell")
        << line(QPointF(5, 11), QPointF(25, 11)) << QSize(40, 20) << true;
}

void TestShapeMeasurement::lineAcrossStep()
{
    QFETCH(QPainterPath, path);
    QFETCH(QSize, canvas);
    QFETCH(bool, fromCold);
    const QSize size(20, 10);
    const ViewMapping mapping(canvas, size);
    // The second argument tells that the path is a line, so the cells come along the stroke and
    // not from an enclosed area.
    const QList<QPoint> cells = ShapeCells::of(path, true, mapping);
    const ShapeMeasurement m = ShapeMeasurement::of(ShapeKind::Line, path, cells, mapping,
                                                    RawMatrix(entiyOf(Pattern::Step, size)));

    QVector<float> profile(5, 20.0f);
    profile += QVector<float>(6, 30.0f);
    // The profile follows the drawing direction of the line; mean and deviation must not depend on
    // it.
    if (!fromCold)
        std::reverse(profile.begin(), profile.end());
    QCOMPARE(m.kind, ShapeKind::Line);
    QCOMPARE(m.profile, profile);
    QCOMPARE(m.cells, 11);
    // Length counts in matrix cells, not canvas pixels: the row with two pixels per cell is 20
    // pixels long and still expects 10.
    QCOMPARE(m.length, 10.0);
    // With only two values present, the mean is their weighted average, about 25.45, and the
    // deviation is their distance 10 times sqrt(p(1 - p)), about 4.98.
    const double share = 5.0 / 11.0;
    QVERIFY(std::abs(m.mean - (20.0 * share + 30.0 * (1 - share))) < 1e-9);
    QVERIFY(std::abs(m.sd - 10.0 * std::sqrt(share * (1 - share))) < 1e-9);
    QCOMPARE(m.area, 11.0 / 200.0);
}

void TestShapeMeasurement::matchesPlainSums_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<ShapeKind>("kind");
    QTest::addColumn<QSize>("canvas");

    // 513 / 240 and 685 / 320 are not whole numbers and differ slightly, so cell borders fall
    // between pixels and the two axes scale separately.
    const QSize viewer(513, 685); // the sample's matrix fitted into the canvas area
    QTest::newRow("rectangle, whole canvas")
        << rect(QRectF(0, 0, 512, 684)) << ShapeKind::Rectangle << viewer;
    QTest::newRow("oval") << ellipse(QRectF(40, 90, 400, 300)) << ShapeKind::Oval << viewer;
    QTest::newRow("triangle") << polygon({{10, 600}, {500, 20}, {480, 680}}) << ShapeKind::Polygon
                              << viewer;
    QTest::newRow("self-crossing polygon")
        << polygon({{20, 20}, {480, 600}, {480, 40}, {30, 650}, {250, 10}}) << ShapeKind::Polygon
        << viewer;
    QTest::newRow("diagonal line")
        << line(QPointF(500, 3), QPointF(7, 660)) << ShapeKind::Line << viewer;
    QTest::newRow("rectangle at one pixel per cell")
        << rect(QRectF(100, 200, 60, 45)) << ShapeKind::Rectangle << QSize(240, 320);
    // Past the matrix the cells are left out, never read.
    QTest::newRow("polygon reaching past every edge")
        << polygon({{-30, -20}, {300, 100}, {120, 400}}) << ShapeKind::Polygon << QSize(240, 320);
    // The line starts on the matrix and crosses its lower edge at x = 230; the cells beyond that
    // must be missing from count and profile alike.
    QTest::newRow("line leaving the matrix")
        << line(QPointF(200, 300), QPointF(260, 340)) << ShapeKind::Line << QSize(240, 320);
}

void TestShapeMeasurement::matchesPlainSums()
{
    QFETCH(QPainterPath, path);
    QFETCH(ShapeKind, kind);
    QFETCH(QSize, canvas);
    const QSize size(240, 320);
    const ParseEntiy e = entiyOf(Pattern::Noise, size);
    const ViewMapping mapping(canvas, size);
    const QList<QPoint> cells = ShapeCells::of(path, kind == ShapeKind::Line, mapping);
    const ShapeMeasurement m = ShapeMeasurement::of(kind, path, cells, mapping, RawMatrix(e));
    // The reference works from the same cell list and the same bytes, so a difference points at
    // the statistics and not at the choice of cells.
    const LiteralStatistics::Area want = LiteralStatistics::areaStatistics(e, cells);

    // Without this, two empty results would agree and the row would prove nothing.
    QVERIFY(m.cells > 0);
    QCOMPARE(m.cells, want.cells.size());
    QVERIFY2(
        std::abs(m.mean - want.mean) < 1e-9,
        qPrintable(
            QStringLiteral("%1 against %2").arg(m.mean, 0, 'g', 17).arg(want.mean, 0, 'g', 17)));
    QVERIFY2(
        std::abs(m.sd - want.sd) < 1e-9,
        qPrintable(QStringLiteral("%1 against %2").arg(m.sd, 0, 'g', 17).arg(want.sd, 0, 'g', 17)));
    QCOMPARE(m.area, double(want.cells.size()) / (240 * 320));
    if (kind == ShapeKind::Line) {
        // Compares readings one by one in order, narrowing the reference to float first because
        // the profile stores floats.
        QCOMPARE(m.profile.size(), want.readings.size());
        for (int i = 0; i < m.profile.size(); ++i)
            QCOMPARE(m.profile.at(i), float(want.readings.at(i)));
    } else {
        QVERIFY(m.profile.isEmpty());
    }
}

void TestShapeMeasurement::withoutMatrix()
{
    // A file whose matrix is shorter than announced has no cells to read.
    ParseEntiy cut = entiyOf(Pattern::Uniform, QSize(20, 10));
    // Two bytes are one cell: 398 bytes remain where 20 by 10 cells need 400. The whole matrix is
    // then refused, not just its last cell.
    cut.tempData.chop(2);
    QVERIFY(RawMatrix(cut).isEmpty());
    // The counterpart with all its bytes does reach the last cell, so the emptiness above comes
    // from the cut alone.
    QVERIFY(RawMatrix(entiyOf(Pattern::Uniform, QSize(20, 10))).contains(19, 9));

    // Sides 30 and 40 make a length of exactly 50. It comes from path and mapping, so it survives
    // although no cell can be read.
    const QPainterPath path = line(QPointF(0, 0), QPointF(30, 40));
    const ViewMapping mapping(QSize(20, 10), QSize(20, 10));
    const ShapeMeasurement m = ShapeMeasurement::of(
        ShapeKind::Line, path, ShapeCells::of(path, true, mapping), mapping, RawMatrix(cut));
    QCOMPARE(m.cells, 0);
    QCOMPARE(m.mean, 0.0);
    QCOMPARE(m.sd, 0.0);
    QCOMPARE(m.area, 0.0);
    QVERIFY(m.profile.isEmpty());
    QCOMPARE(m.length, 50.0);
}

QTEST_GUILESS_MAIN(TestShapeMeasurement)
#include "tst_shapemeasurement.moc"
