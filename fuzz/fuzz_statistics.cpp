// Shape statistics without a window: random shapes in canvas pixels on a
// random small matrix, through the measurement library as the canvas calls
// it, checked against the plain reference computation wherever that is cheap
// enough.
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "insidescan.h"
#include "literalstatistics.h"
#include "meanmatrix.h"
#include "minmaxsearch.h"
#include "outlinewalk.h"
#include "parseentiy.h"
#include "rawmatrix.h"
#include "shapecells.h"
#include "shapemeasurement.h"

#include <QCoreApplication>
#include <QPainterPath>

#include <cmath>
#include <set>

namespace {

constexpr int MaxMatrixSide = 48;
constexpr int MaxCanvasSide = 112;
constexpr int MaxPolygonPoints = 24;
// The reference tests every pixel of the shape's bounds and walks its outline
// twice per sample; beyond these it would slow the fuzzer to a crawl.
constexpr qint64 MaxReferencePixels = 6000;
constexpr int MaxReferenceSamples = 6000; // 600 pixels of outline
// How far, in canvas pixels, a sample on a curved outline may lie from the reference sample.
constexpr double CurveTolerance = 0.05;

// Count is the number of shapes, used for the modulo below; it is never drawn itself.
enum class Shape { Line, Rect, Oval, Polygon, Count };

// Tells whether the path holds a Bezier segment. QPainterPath stores ellipses as such segments,
// while lines, rectangles and polygons have none.
bool hasCurves(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // Adding 1 after the modulo keeps every side at least 1: the matrix is 1 to 48 cells a side,
    // the canvas 1 to 112 pixels.
    const int tempWidth = 1 + in.u8() % MaxMatrixSide;
    const int tempHeight = 1 + in.u8() % MaxMatrixSide;
    const int canvasWidth = 1 + in.u16() % MaxCanvasSide;
    const int canvasHeight = 1 + in.u16() % MaxCanvasSide;
    const Shape shape = Shape(in.u8() % int(Shape::Count));
    const bool winding = in.u8() % 2 == 1;

    QPainterPath path;
    const QPointF a(in.coordinate(), in.coordinate());
    const QPointF b(in.coordinate(), in.coordinate());
    switch (shape) {
    case Shape::Line:
        path.moveTo(a);
        path.lineTo(b);
        break;
    case Shape::Rect:
        // The two corners come in any order, so the rectangle is normalized to a width and height
        // that are not negative.
        path.addRect(QRectF(a, b).normalized());
        break;
    case Shape::Oval:
        path.addEllipse(QRectF(a, b).normalized());
        break;
    case Shape::Polygon:
    // The modulo never yields Count; it shares this branch only so that the switch names every
    // value.
    case Shape::Count: {
        path.moveTo(a);
        path.lineTo(b);
        // Adds 0 to 23 points to the first two, 25 at most. Half of the polygons stay open:
        // filling closes them anyway, but their outline lacks the last edge.
        const int more = in.u8() % MaxPolygonPoints;
        for (int i = 0; i < more; ++i)
            path.lineTo(in.coordinate(), in.coordinate());
        if (in.u8() % 2 == 0)
            path.closeSubpath();
        break;
    }
    }
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    const bool outlineOnly = shape == Shape::Line;

    ParseEntiy entiy;
    entiy.tempWidth = tempWidth;
    entiy.tempHeight = tempHeight;
    // Two bytes per cell, at most 2 * 48 * 48 = 4608.
    entiy.tempData = in.bytes(size_t(2 * tempWidth * tempHeight));
    const MeanMatrix means(entiy.tempData, tempWidth, tempHeight);
    const RawMatrix raw(entiy.tempData, tempWidth, tempHeight);
    const ViewMapping mapping(QSize(canvasWidth, canvasHeight), QSize(tempWidth, tempHeight));
    const auto toCell = [&](const QPointF &p) { return mapping.toMatrix(p); };

    const QVector<QPointF> outline = OutlineWalk::samples(path);
    // A line has no interior, so its scan gets an empty path and must count nothing.
    const InsideScan scan(outlineOnly ? QPainterPath() : path);
    qint64 spanned = 0;
    for (int r = 0; r < scan.rowCount(); ++r) {
        // Starts one column before the first so that a span may begin at firstColumn itself. Later
        // spans must leave a gap: after one over columns 3 to 6, whose end is 7, the next may
        // begin at 8 but not at 7, as touching spans have to be merged.
        int last = scan.firstColumn() - 1;
        for (const InsideScan::Span &s : scan.spans(r)) {
            FUZZ_CHECK(s.begin > last && s.begin < s.end);
            FUZZ_CHECK(s.begin >= scan.firstColumn() &&
                       s.end <= scan.firstColumn() + scan.columnCount());
            // Spans are half-open, so contains must accept the begin column and reject the end
            // column.
            FUZZ_CHECK(scan.contains(s.begin, scan.firstRow() + r));
            FUZZ_CHECK(!scan.contains(s.end, scan.firstRow() + r));
            last = s.end;
            spanned += s.end - s.begin;
        }
    }
    FUZZ_CHECK(spanned == scan.insideCount());

    // The canvas's sequence: outline samples, then the interior.
    const QList<QPoint> cells = ShapeCells::of(path, outlineOnly, mapping);
    // Cells are not merged: one entry is expected for each outline sample and each inside pixel,
    // even where several fall on the same matrix cell.
    FUZZ_CHECK(cells.size() == outline.size() + (outlineOnly ? 0 : scan.insideCount()));
    const ThermalMinMax extremes = findMinMax(cells, means, 0);
    FUZZ_CHECK(std::isfinite(extremes.maxTemp) && std::isfinite(extremes.minTemp));
    FUZZ_CHECK(extremes.minTemp <= extremes.maxTemp);

    // Area statistics against a plain double sum over the distinct cells
    // inside the matrix.
    const ShapeKind kind = outlineOnly ? ShapeKind::Line : ShapeKind::Polygon;
    const ShapeMeasurement stats = ShapeMeasurement::of(kind, path, cells, mapping, raw);
    // Many canvas pixels can map to one cell, and the outline and interior overlap, so the set
    // lets each cell count once. The contains test must come before tenths is read, since cells
    // may lie outside the matrix.
    std::set<std::pair<int, int>> distinct;
    double sum = 0;
    for (const QPoint &c : cells)
        if (raw.contains(c.x(), c.y()) && distinct.insert({c.x(), c.y()}).second)
            sum += raw.tenths(c.x(), c.y()) / 10.0;
    FUZZ_CHECK(stats.cells == int(distinct.size()));
    // A shape entirely off the matrix has no cells, and the divisions below would be by zero.
    if (!distinct.empty()) {
        const double mean = sum / double(distinct.size());
        double squares = 0;
        for (const auto &c : distinct) {
            const double d = raw.tenths(c.first, c.second) / 10.0 - mean;
            squares += d * d;
        }
        // The allowed error of the mean grows with its size, 0.0001 at a mean of 99, and the added
        // 1 keeps it above zero for a mean of 0. The deviation divides by the number of cells, not
        // by one less, and has the fixed limit 0.003277.
        FUZZ_CHECK(std::abs(stats.mean - mean) < 1e-6 * (1 + std::abs(mean)));
        FUZZ_CHECK(std::abs(stats.sd - std::sqrt(squares / double(distinct.size()))) < 1e-6 * 3277);
    }
    // A line's profile holds one reading per distinct cell, so both counts must agree.
    FUZZ_CHECK(!outlineOnly || stats.profile.size() == stats.cells);

    // Against the reference, where it is cheap enough.
    const QRectF bounds = path.controlPointRect();
    if ((bounds.width() + 1) * (bounds.height() + 1) > MaxReferencePixels ||
        outline.size() > MaxReferenceSamples)
        return 0;
    if (!outlineOnly) {
        // Unrolls the spans row by row and left to right. The reference is sorted into the same
        // order, so the comparison also finds a pixel listed twice.
        QList<QPoint> inside;
        for (int r = 0; r < scan.rowCount(); ++r)
            for (const InsideScan::Span &s : scan.spans(r))
                for (int c = s.begin; c < s.end; ++c)
                    inside.append(QPoint(c, scan.firstRow() + r));
        QList<QPoint> reference = LiteralStatistics::interiorPixels(path);
        const auto byRow = [](const QPoint &p, const QPoint &q) {
            return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
        };
        std::sort(reference.begin(), reference.end(), byRow);
        FUZZ_CHECK(inside == reference);
    }
    const QList<QPointF> literal = LiteralStatistics::outlineSamples(path);
    FUZZ_CHECK(outline.size() == literal.size());
    const bool curved = hasCurves(path);
    // Samples are compared in pairs, so their order along the outline counts as well. Straight
    // outlines must agree exactly; only curves are given the tolerance.
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF d = outline.at(i) - literal.at(i);
        if (curved)
            FUZZ_CHECK(std::hypot(d.x(), d.y()) < CurveTolerance);
        else
            FUZZ_CHECK(d.isNull());
    }
    // Curves are left out because a sample within the tolerance can still fall into a neighboring
    // cell and change the extremes. For straight outlines the samples are identical, so the
    // temperatures must be exactly equal.
    if (!curved) {
        const ThermalMinMax want = LiteralStatistics::computeMinMax(
            entiy, LiteralStatistics::cellsOf(path, outlineOnly, toCell));
        FUZZ_CHECK(want.maxTemp == extremes.maxTemp && want.minTemp == extremes.minTemp);
    }
    return 0;
}
