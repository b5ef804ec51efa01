// Shape statistics without a window: random shapes in canvas pixels on a
// random small matrix, the cells and hottest and coldest spots found the way
// the canvas finds them, checked against the plain reference computation
// wherever that is cheap enough.
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "insidescan.h"
#include "literalstatistics.h"
#include "meanmatrix.h"
#include "outlinewalk.h"
#include "parseentiy.h"

#include <QCoreApplication>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int MaxMatrixSide = 48;
constexpr int MaxCanvasSide = 112;
constexpr int MaxPolygonPoints = 24;
// The reference tests every pixel of the shape's bounds and walks its outline
// twice per sample; beyond these it would slow the fuzzer to a crawl.
constexpr qint64 MaxReferencePixels = 6000;
constexpr int MaxReferenceSamples = 6000; // 600 pixels of outline
constexpr double CurveTolerance = 0.05;

enum class Shape { Line, Rect, Oval, Polygon, Count };

int scaleCoordinate(double value, int from, int to)
{
    return int(value / from * to);
}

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
        path.addRect(QRectF(a, b).normalized());
        break;
    case Shape::Oval:
        path.addEllipse(QRectF(a, b).normalized());
        break;
    case Shape::Polygon:
    case Shape::Count: {
        path.moveTo(a);
        path.lineTo(b);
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
    entiy.tempData = in.bytes(size_t(2 * tempWidth * tempHeight));
    const MeanMatrix means(entiy.tempData, tempWidth, tempHeight);
    const auto toCell = [&](const QPointF &p) {
        return QPoint(scaleCoordinate(p.x(), canvasWidth, tempWidth),
                      scaleCoordinate(p.y(), canvasHeight, tempHeight));
    };

    // The canvas's sequence: outline samples, then the interior row by row.
    const QVector<QPointF> outline = OutlineWalk::samples(path);
    const InsideScan scan(outlineOnly ? QPainterPath() : path);
    QList<QPoint> cells;
    for (const QPointF &p : outline)
        cells.append(toCell(p));
    qint64 spanned = 0;
    for (int r = 0; r < scan.rowCount(); ++r) {
        int last = scan.firstColumn() - 1;
        for (const InsideScan::Span &s : scan.spans(r)) {
            FUZZ_CHECK(s.begin > last && s.begin < s.end);
            FUZZ_CHECK(s.begin >= scan.firstColumn() &&
                       s.end <= scan.firstColumn() + scan.columnCount());
            FUZZ_CHECK(scan.contains(s.begin, scan.firstRow() + r));
            FUZZ_CHECK(!scan.contains(s.end, scan.firstRow() + r));
            last = s.end;
            spanned += s.end - s.begin;
            for (int c = s.begin; c < s.end; ++c)
                cells.append(toCell(QPointF(c, scan.firstRow() + r)));
        }
    }
    FUZZ_CHECK(spanned == scan.insideCount());

    float maxTemp = 0;
    float minTemp = 0;
    if (!cells.isEmpty()) {
        maxTemp = minTemp = means.value(cells.first().x(), cells.first().y());
        for (const QPoint &cell : cells) {
            const float v = means.value(cell.x(), cell.y());
            FUZZ_CHECK(std::isfinite(v));
            maxTemp = std::max(maxTemp, v);
            minTemp = std::min(minTemp, v);
        }
    }

    // Against the reference, where it is cheap enough.
    const QRectF bounds = path.controlPointRect();
    if ((bounds.width() + 1) * (bounds.height() + 1) > MaxReferencePixels ||
        outline.size() > MaxReferenceSamples)
        return 0;
    if (!outlineOnly) {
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
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF d = outline.at(i) - literal.at(i);
        if (curved)
            FUZZ_CHECK(std::hypot(d.x(), d.y()) < CurveTolerance);
        else
            FUZZ_CHECK(d.isNull());
    }
    if (!curved) {
        const ThermalMinMax want = LiteralStatistics::computeMinMax(
            entiy, LiteralStatistics::cellsOf(path, outlineOnly, toCell));
        FUZZ_CHECK(want.maxTemp == maxTemp && want.minTemp == minTemp);
    }
    return 0;
}
