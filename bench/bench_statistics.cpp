// Statistics of a measurement shape on the interface thread: from the
// left-button release to the stored hottest and coldest spot and area
// statistics, on a 900 x 675 canvas over the sample shot's 240 x 320 matrix.
// Before timing, each shape's result is checked against the plain definitions
// (contains() for every pixel, pointAtPercent(percentAtLength(d)) every
// 0.1 px, direct cell means, double sums over the distinct cells), which
// takes a few seconds. The summary relates the area statistics alone to the
// whole release for the three large shapes.
//
//   bench_statistics [--no-check] [benchmark options]

#include "drawlabel.h"
#include "insidescan.h"
#include "literalstatistics.h"
#include "outlinewalk.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "shapemeasurement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QtMath>

#include "medianreporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The order matters: DenseRange runs over these values as numbers, and the summary builds
// benchmark names from them. The random polygon stands last so that a range can stop before it.
enum Shape { FullRectangle, FullOval, FreePolygon, WildPolygon };

const char *shapeName(Shape shape)
{
    switch (shape) {
    case FullRectangle:
        return "rectangle, whole canvas";
    case FullOval:
        return "oval, whole canvas";
    case FreePolygon:
        return "free polygon, 2000 vertices";
    case WildPolygon:
        return "self-crossing polygon, 2000 random vertices";
    }
    return "";
}

// Both polygons are drawn with the same mode and differ only in their mouse positions.
DrawMode shapeMode(Shape shape)
{
    return shape == FullRectangle ? DrawMode::Rect
           : shape == FullOval    ? DrawMode::Oval
                                  : DrawMode::Irregular;
}

// Mouse positions of the drag that draws the shape: press, moves, release.
QList<QPoint> strokeOf(Shape shape)
{
    QList<QPoint> points;
    // One move between the corners is enough for these shapes. The canvas is 900 x 675, so (899,
    // 674) is its last pixel and the shape covers all of it.
    if (shape == FullRectangle || shape == FullOval)
        return {QPoint(0, 0), QPoint(450, 300), QPoint(899, 674)};
    if (shape == FreePolygon) {
        // A wobbly loop round the middle, as a hand would draw it.
        for (int k = 0; k < 2000; ++k) {
            // The angle goes once round in 2000 steps, and the two sines vary the radius by at
            // most 0.11 either way. For k = 0 the radius is about 1.025, which gives the point
            // (881, 337).
            const double t = 2 * M_PI * k / 2000;
            const double r = 1 + 0.08 * std::sin(7 * t) + 0.03 * std::sin(23 * t + 1);
            QPoint p(qRound(450 + 420 * r * std::cos(t)), qRound(337 + 300 * r * std::sin(t)));
            // Neighbouring steps can round to the same pixel. Moving the later one down by a pixel
            // makes each position differ from the one before it, so the stroke keeps its 2000
            // separate positions.
            if (!points.isEmpty() && points.last() == p)
                p += QPoint(0, 1);
            points.append(p);
        }
        return points;
    }
    // A fixed start value gives the same polygon on every run, so results stay comparable.
    quint32 state = 12345;
    const auto next = [&state](int range) {
        // Unsigned 32-bit arithmetic wraps round, which the generator relies on. The low 8 bits
        // are dropped because they repeat soonest. The first draw makes the state 87628868, which
        // shifts to 342300 and gives 300 for a range of 900.
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(range));
    };
    for (int k = 0; k < 2000; ++k)
        points.append(QPoint(next(900), next(675)));
    return points;
}

// What all benchmarks share: one canvas and the parsed sample. The canvas is a child of the parent
// widget and is deleted with it, so nothing here deletes it.
struct Scene
{
    QWidget parent;
    DrawLabel *canvas = nullptr;
    ParseEntiy entiy;
};

// Set in main before setUp; the helpers below use it without a null check.
Scene *scene = nullptr;

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// Builds the event as Qt would deliver it: a move names no button as its cause, and a release no
// longer lists the left button as held. sendEvent returns when the handler is done, so timing this
// call times all the work done inside it.
void send(QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, QPointF(pos), scene->canvas->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(scene->canvas, &event);
}

// Everything of the drag but the release.
void drawUpToRelease(Shape shape, const QList<QPoint> &stroke)
{
    // Clearing first means that at most the shape now being drawn is stored after the release,
    // which the callers rely on when they take the first or last one.
    scene->canvas->clearShapes();
    scene->canvas->setDrawMode(shapeMode(shape));
    send(QEvent::MouseButtonPress, stroke.first());
    // The moves include the final position, so the release happens where the mouse already is and
    // adds no further stretch to the drag.
    for (int i = 1; i < stroke.size(); ++i)
        send(QEvent::MouseMove, stroke.at(i));
}

// Builds the scene step by step and returns false at the first thing that does not fit. The
// temporary folder disappears on return, so the file has to be parsed in here.
bool setUp()
{
    QTemporaryDir dir;
    const QByteArray bytes = SampleGenerator::generate(1, true);
    QFile file(dir.filePath(QStringLiteral("sample.jpg")));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    scene->entiy = ParseTools::parseFile(file.fileName());
    // The matrix size is part of what is measured: another size would change the number of cells
    // and make the timings incomparable.
    if (!scene->entiy.isValid() || scene->entiy.tempWidth != 240 || scene->entiy.tempHeight != 320)
        return false;

    scene->canvas = new DrawLabel(&scene->parent);
    QResizeEvent area(QSize(900, 685), QSize());
    QApplication::sendEvent(scene->canvas, &area);
    // Clears the photo in a copy, so the scene's own data keeps it.
    ParseEntiy withoutPhoto = scene->entiy; // no render worker: the picture is set below
    withoutPhoto.cameraImage = QImage();
    scene->canvas->onParseEntiy(withoutPhoto);
    // The picture is 4:3, and fitted into the 900 x 685 area it is limited by the width: 900 x 3 /
    // 4 = 675. The strokes are laid out for this size, so the return value confirms it.
    QPixmap picture(256, 192);
    picture.fill(Qt::black);
    scene->canvas->showPicture(picture);
    return scene->canvas->size() == QSize(900, 675);
}

// Compares the stored statistics of the shape with the plain definitions.
bool check(Shape shape)
{
    const QList<QPoint> stroke = strokeOf(shape);
    drawUpToRelease(shape, stroke);
    send(QEvent::MouseButtonRelease, stroke.last());
    // A release that stored no shape would leave nothing to compare, so this ends the check before
    // the first element is touched.
    if (scene->canvas->drawnShapes().size() != 1)
        return false;
    const DrawPath &drawn = scene->canvas->drawnShapes().first();
    const QPainterPath path = drawn.path;

    QElapsedTimer timer;
    timer.start();
    const QList<QPoint> literalInside = LiteralStatistics::interiorPixels(path);
    // restart returns the elapsed time and begins again, so each figure covers one of the two slow
    // calculations.
    const qint64 insideMs = timer.restart();
    const QList<QPointF> literalOutline = LiteralStatistics::outlineSamples(path);
    const qint64 outlineMs = timer.restart();

    const InsideScan scan(path);
    // Equal counts alone could hide different pixels, and finding every literal pixel alone could
    // hide extra ones. Both conditions together mean the sets are the same.
    bool sameInside = scan.insideCount() == literalInside.size();
    for (const QPoint &p : literalInside)
        sameInside = sameInside && scan.contains(p.x(), p.y());

    const QVector<QPointF> outline = OutlineWalk::samples(path);
    double worst = 0;
    // Compares pair by pair up to the shorter list. The largest distance is only reported; the
    // return value depends on the two counts being equal.
    for (int i = 0; i < std::min(outline.size(), literalOutline.size()); ++i) {
        const QPointF d = outline.at(i) - literalOutline.at(i);
        worst = std::max(worst, std::hypot(d.x(), d.y()));
    }

    // The literal extremes are taken over the outline and the inside together, each point mapped
    // to its matrix cell. A cell can appear many times, which changes no maximum or minimum.
    QList<QPoint> literalCells;
    for (const QPointF &p : literalOutline)
        literalCells.append(scene->canvas->mapPoint(p, true));
    for (const QPoint &p : literalInside)
        literalCells.append(scene->canvas->mapPoint(QPointF(p), true));
    const ThermalMinMax want = LiteralStatistics::computeMinMax(scene->entiy, literalCells);
    const ThermalMinMax &got = drawn.minMax;
    // Positions are compared too, so where several cells share an extreme both ways must settle on
    // the same one. The temperatures must match exactly.
    const bool sameStats = got.maxPos == want.maxPos && got.minPos == want.minPos &&
                           got.maxTemp == want.maxTemp && got.minTemp == want.minTemp;
    // Over the cells collected above: on curves these may differ from the
    // literal ones by a hundredth of a pixel, and so by a cell.
    const LiteralStatistics::Area area =
        LiteralStatistics::areaStatistics(scene->entiy, scene->canvas->cellsOf(path, false));
    const ShapeMeasurement &m = drawn.measurement;
    // The cell count must match exactly, while mean and SD may differ by less than 1e-9, which
    // leaves room for rounding in the sums.
    const bool sameArea = m.cells == area.cells.size() && std::abs(m.mean - area.mean) < 1e-9 &&
                          std::abs(m.sd - area.sd) < 1e-9;

    std::printf("%s: %d vertices\n", shapeName(shape), path.elementCount());
    std::printf("  inside pixels   %8d, same as contains(): %s (contains() took %lld ms)\n",
                int(scan.insideCount()), sameInside ? "yes" : "NO", insideMs);
    std::printf("  outline samples %8d, literal %d (took %lld ms), farthest apart %.4f px\n",
                int(outline.size()), int(literalOutline.size()), outlineMs, worst);
    std::printf("  max %.2f at (%d, %d), min %.2f at (%d, %d): %s\n", got.maxTemp, got.maxPos.x(),
                got.maxPos.y(), got.minTemp, got.minPos.x(), got.minPos.y(),
                sameStats ? "same as literal" : "DIFFERENT from literal");
    std::printf("  %d cells, mean %.3f, SD %.3f: %s\n", m.cells, m.mean, m.sd,
                sameArea ? "same as literal" : "DIFFERENT from literal");
    // The slow calculations can take seconds per shape, and flushing shows each result at once
    // even when the output goes to a file or pipe.
    std::fflush(stdout);
    return sameInside && outline.size() == literalOutline.size() && sameStats && sameArea;
}

// Times one release per iteration. The drag before it is repeated with the clock stopped, because
// each release needs a new unfinished shape.
void BM_ReleaseToStatistics(benchmark::State &state)
{
    const Shape shape = Shape(state.range(0));
    const QList<QPoint> stroke = strokeOf(shape);
    for (auto _ : state) {
        state.PauseTiming();
        drawUpToRelease(shape, stroke);
        state.ResumeTiming();
        send(QEvent::MouseButtonRelease, stroke.last());
        // Reading a stored result ties the measurement to something the benchmark uses after the
        // release.
        benchmark::DoNotOptimize(scene->canvas->drawnShapes().last().measurement.sd);
    }
    state.SetLabel(shapeName(shape));
}
BENCHMARK(BM_ReleaseToStatistics)
    ->DenseRange(FullRectangle, WildPolygon)
    ->Unit(benchmark::kMillisecond);

// The parts, for orientation.
QPainterPath finishedPath(Shape shape)
{
    const QList<QPoint> stroke = strokeOf(shape);
    drawUpToRelease(shape, stroke);
    send(QEvent::MouseButtonRelease, stroke.last());
    return scene->canvas->drawnShapes().first().path;
}

// Builds the scan anew in each iteration, so the cost of its construction is measured along with
// the count.
void BM_InsideScan(benchmark::State &state)
{
    const Shape shape = Shape(state.range(0));
    const QPainterPath path = finishedPath(shape);
    for (auto _ : state)
        benchmark::DoNotOptimize(InsideScan(path).insideCount());
    state.SetLabel(shapeName(shape));
}
BENCHMARK(BM_InsideScan)->DenseRange(FullRectangle, WildPolygon)->Unit(benchmark::kMillisecond);

// Times producing all outline samples of a finished path; drawing the path happens once, before
// the loop.
void BM_OutlineWalk(benchmark::State &state)
{
    const Shape shape = Shape(state.range(0));
    const QPainterPath path = finishedPath(shape);
    for (auto _ : state)
        benchmark::DoNotOptimize(OutlineWalk::samples(path).size());
    state.SetLabel(shapeName(shape));
}
BENCHMARK(BM_OutlineWalk)->DenseRange(FullRectangle, WildPolygon)->Unit(benchmark::kMillisecond);

// The area statistics alone, as a share of the release above. Both are timed
// in every iteration, one right after the other, so that a busy machine slows
// both alike; the benchmark's own time is the area statistics.
void BM_AreaStatistics(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const Shape shape = Shape(state.range(0));
    const QList<QPoint> stroke = strokeOf(shape);
    const QPainterPath path = finishedPath(shape);
    // The cells are collected once before the loop, so finding them is not part of the area time,
    // although it belongs to the shape's preparation.
    const QList<QPoint> cells = scene->canvas->cellsOf(path, false);
    const ShapeKind kind = shape == FullRectangle ? ShapeKind::Rectangle
                           : shape == FullOval    ? ShapeKind::Oval
                                                  : ShapeKind::Polygon;
    // Mapping and matrix are also made ahead, so the timed call receives everything it needs
    // ready.
    const ViewMapping mapping = scene->canvas->mapping();
    const RawMatrix matrix(scene->entiy);
    Clock::duration release{};
    Clock::duration area{};
    for (auto _ : state) {
        state.PauseTiming();
        drawUpToRelease(shape, stroke);
        // The release is timed with its own clock while the benchmark's clock is stopped. It
        // therefore enters the share but not the reported time. A steady clock never runs
        // backwards, so no difference is negative.
        const Clock::time_point released = Clock::now();
        send(QEvent::MouseButtonRelease, stroke.last());
        release += Clock::now() - released;
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(ShapeMeasurement::of(kind, path, cells, mapping, matrix).sd);
        area += Clock::now() - start;
    }
    // The share is taken from the sums over all iterations, not averaged per iteration: 2 ms of
    // area work beside 40 ms of releases gives 5 %. The lower bound on the divisor prevents a
    // division by zero.
    state.counters["share_pct"] = 100.0 * std::chrono::duration<double>(area).count() /
                                  std::max(std::chrono::duration<double>(release).count(), 1e-12);
    state.SetLabel(shapeName(shape));
}
// The untimed drawing and release dominate each iteration: a fixed count
// keeps the run short.
BENCHMARK(BM_AreaStatistics)
    ->DenseRange(FullRectangle, FreePolygon)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// Once per opened file.
void BM_MeanTable(benchmark::State &state)
{
    const ParseEntiy &e = scene->entiy;
    for (auto _ : state)
        benchmark::DoNotOptimize(MeanMatrix(e.tempData, e.tempWidth, e.tempHeight).isEmpty());
}
BENCHMARK(BM_MeanTable)->Unit(benchmark::kMillisecond);

// The area statistics must add less than a tenth to the release of a large shape.
void printSummary(const MedianReporter &r)
{
    std::printf("\nSummary (medians)\n");
    for (const Shape shape : {FullRectangle, FullOval, FreePolygon}) {
        const std::string arg = std::to_string(int(shape));
        const double release = r.value("BM_ReleaseToStatistics/" + arg);
        const double area = r.value("BM_AreaStatistics/" + arg);
        const double share = r.counter("BM_AreaStatistics/" + arg, "share_pct");
        if (release < 0.0 || area < 0.0 || share < 0.0)
            continue;
        std::printf("  %-28s release %6.2f ms, area statistics %5.3f ms, %4.1f %% of the "
                    "release timed alongside  (target < 10 %%: %s)\n",
                    shapeName(shape), release, area, share, share < 10.0 ? "met" : "MISSED");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before the application object is created, as that is when the platform plugin
    // is chosen. An existing setting is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool checkFirst = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-check") == 0) {
            checkFirst = false;
            // Closes the gap so that the later readers of the arguments do not meet an option of
            // this program. From "bench --no-check x" the entries become "bench x" and the count
            // drops from 3 to 2. If the option is last, only the count changes.
            for (int j = i; j < argc - 1; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    QApplication app(argc, argv);
    qInstallMessageHandler(quietHandler);
    // Declared after the application, so it is destroyed before it: widgets need a living
    // QApplication from construction to destruction.
    Scene owned;
    scene = &owned;
    if (!setUp()) {
        std::fprintf(stderr, "bench_statistics: cannot set up the sample scene\n");
        return 1;
    }
    if (checkFirst) {
        bool ok = true;
        // check stands on the left of && so that it runs for each shape even after one has failed.
        // Swapping the two sides would skip the remaining reports.
        for (const Shape shape : {FullRectangle, FullOval, FreePolygon})
            ok = check(shape) && ok;
        // Timings of wrong results would mean nothing, so a difference ends the program before any
        // benchmark starts.
        if (!ok) {
            std::fprintf(stderr,
                         "bench_statistics: fast statistics differ from the literal ones\n");
            return 1;
        }
    }
    MedianReporter reporter(isatty(fileno(stdout)) != 0);
    // Exit code 2 tells a failed benchmark run from a failed setup or check, which return 1. A
    // missed target in the summary still returns 0.
    if (!reporter.runAll(argc, argv, 5))
        return 2;
    printSummary(reporter);
    return 0;
}
