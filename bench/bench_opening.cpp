// Opening a file and stepping the fusion slider, through the real canvas and
// window, measured against the work they cannot avoid: a slider step against
// the smooth scaling of the photo that it used to repeat, an opening against
// parsing plus one render, and the interface thread's longest busy stretch
// while a 4096 x 4096 file opens against one frame (16 ms).

#include "colortables.h"
#include "detachedthreads.h"
#include "drawlabel.h"
#include "fusion.h"
#include "imagethread.h"
#include "loadedfile.h"
#include "memorytuning.h"
#include "paletterender.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "sizedfile.h"
#include "viewmapping.h"
#include "widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QResizeEvent>
#include <QTemporaryDir>

#include "medianreporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The canvas area that the opening benchmarks send as a resize event, and that the shown slider
// step fits its picture into, so both work at the same display size.
const QSize Area(900, 685);

// One prepared test file: the path for benchmarks that read it from disk, the parsed data for
// those that start after parsing, and the prepared result for those that start after loading. The
// name points at a string literal, so copying a Case into the vector leaves it valid.
struct Case
{
    const char *name;
    QString path;
    ParseEntiy entiy;
    LoadedFile file;
};

// Points at the vector that lives in main, because benchmark functions receive nothing but their
// state. It stays null until main has built all the files, so no benchmark may run before that.
std::vector<Case> *cases = nullptr;
// The values index the vector, so they must follow the order of the array that main builds the
// files from. They are also the benchmark arguments, and so become the name suffix that the
// summary looks up, as in BM_ScaleFloor/0 for the sample.
enum CaseIndex { SampleCase = 0, HighResolutionCase = 1, LargeCase = 2 };

// Reads the processor time of the calling thread alone, so work done by worker threads and time
// spent waiting do not count. Seconds and nanoseconds are joined in 64 bits: 2 s and 500 ns give
// 2000000500.
qint64 threadCpuNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Times every event the interface thread handles: the longest one is the
// longest time the interface could not answer.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Qt passes each event delivered on the interface thread through here, including those that a
    // handler sends while it runs. Only the outermost call is measured: a 20 ms event that sends a
    // 5 ms one is noted once, as 20 ms.
    bool notify(QObject *receiver, QEvent *event) override
    {
        // A nested event is already inside the time of the outer one, so it is passed on
        // unmeasured.
        if (depth > 0)
            return QApplication::notify(receiver, event);
        ++depth;
        const qint64 cpu = threadCpuNanoseconds();
        QElapsedTimer wall;
        wall.start();
        const bool handled = QApplication::notify(receiver, event);
        note(wall.nsecsElapsed(), threadCpuNanoseconds() - cpu);
        --depth;
        return handled;
    }

    // Keeps the two maxima apart, so the longest wall time and the longest thread time may come
    // from different events. It is public so that a benchmark can add a stretch of work that did
    // not arrive as an event.
    void note(qint64 wallNs, qint64 cpuNs)
    {
        longestWall = std::max(longestWall, wallNs);
        longestCpu = std::max(longestCpu, cpuNs);
    }
    // Forgets the maxima but leaves the nesting depth alone, since that belongs to the event being
    // handled.
    void reset() { longestWall = longestCpu = 0; }

    qint64 longestWall = 0;
    qint64 longestCpu = 0;

private:
    // How many notify calls are measured around the current one: 0 outside any event, 1 inside.
    int depth = 0;
};

// The unchecked cast holds because main creates a TimedApplication as the one application object,
// before any benchmark runs.
TimedApplication *timedApp()
{
    return static_cast<TimedApplication *>(QCoreApplication::instance());
}

// Runs the event loop by hand until no detached worker is left, so that leftovers of one iteration
// do not slow the next. It has to keep handling events while it waits, because workers may hand
// over their results through them.
void settleWorkers()
{
    while (DetachedThreads::running() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The last worker may have posted its result just before the count reached zero, so one more
    // pass delivers it.
    QCoreApplication::processEvents();
    // Objects given to deleteLater are not freed by plain processEvents calls outside a running
    // event loop. Without this step they would pile up over the iterations.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// Turns the benchmark's argument into its prepared file; at() throws on an index outside the
// vector instead of reading past it.
const Case &caseOf(const benchmark::State &state)
{
    const Case &c = cases->at(std::size_t(state.range(0)));
    return c;
}

// What a slider step repeated before: the photo smoothly scaled to the blend.
void BM_ScaleFloor(benchmark::State &state)
{
    const Case &c = caseOf(state);
    const ParseEntiy &e = c.entiy;
    // The blend size is worked out once outside the loop, so the timing covers the scaling alone.
    const QSize size = fusionSize(e.cameraImage, QSize(e.greyWidth, e.greyHeight));
    for (auto _ : state) {
        const QImage scaled = e.cameraImage.scaled(size.width(), size.height(),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    state.SetLabel(c.name);
}

// One render as before: palette picture, photo scaling, blend.
void BM_RenderBefore(benchmark::State &state)
{
    const Case &c = caseOf(state);
    const ParseEntiy &e = c.entiy;
    // The blend rate runs through 0 to 100 and starts again, 101 values in all, so the average
    // covers the whole slider and not one favourable position.
    int rate = 0;
    for (auto _ : state) {
        const QImage picture = fuseImages(
            e.cameraImage,
            renderPalette(e.greyData, e.greyWidth, e.greyHeight, int(ColorLut::Iron)), rate);
        benchmark::DoNotOptimize(picture.constBits());
        rate = (rate + 1) % 101;
    }
    state.SetLabel(c.name);
}

// Slider steps on the kept palette picture blended with the photo already at
// the blend size; with a size given, each result is also scaled to it.
void sliderSteps(benchmark::State &state, const QSize &shown)
{
    const Case &c = caseOf(state);
    const LoadedFile &f = c.file;
    // This first render exists to produce the palette picture that the timed steps reuse. Waiting
    // for its thread makes sure that picture is complete before it is handed on.
    ImageThread first(ImageThread::FuseMode);
    first.setFuseData(f.fusionPhoto, f.entiy.greyData, f.entiy.greyWidth, f.entiy.greyHeight,
                      int(ColorLut::Iron), 50);
    first.start();
    first.wait();
    // The step object is never started as a thread: renderFused is called directly, so the timing
    // holds no thread start or hand-over. It gets the same grey data, size and palette as the
    // first render, with only the rate changing.
    ImageThread step(ImageThread::FuseMode);
    step.setReusableThermal(first.usedThermal());
    int rate = 0;
    for (auto _ : state) {
        step.setFuseData(f.fusionPhoto, f.entiy.greyData, f.entiy.greyWidth, f.entiy.greyHeight,
                         int(ColorLut::Iron), rate);
        QImage picture = step.renderFused();
        // A default QSize is -1 x -1 and so not valid, which is how BM_SliderStep asks for the
        // blend without scaling.
        if (shown.isValid())
            picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(picture.constBits());
        rate = (rate + 1) % 101;
    }
    state.SetLabel(c.name);
}

// A slider step now.
void BM_SliderStep(benchmark::State &state)
{
    sliderSteps(state, QSize());
}

// The same step with the scaling to the shown size, which the interface
// thread did before and the worker does now.
void BM_SliderStepShown(benchmark::State &state)
{
    sliderSteps(state, ViewMapping::fit(caseOf(state).file.pictureSize, Area));
}

// Times reading and parsing from the path in every iteration. Together with BM_RenderBefore it
// makes the floor that an opening is compared with.
void BM_Parse(benchmark::State &state)
{
    const Case &c = caseOf(state);
    for (auto _ : state) {
        const ParseEntiy e = ParseTools::parseFile(c.path);
        benchmark::DoNotOptimize(e.greyData.constData());
    }
    state.SetLabel(c.name);
}

// From openFile to the picture shown, through the real canvas and workers.
void BM_Open(benchmark::State &state)
{
    const Case &c = caseOf(state);
    QWidget parent;
    parent.resize(1280, 735);
    auto *canvas = new DrawLabel(&parent);
    // The canvas stands in no layout, so its area is told to it by a resize event. sendEvent
    // returns after the event is handled, so the size is known before the first opening.
    QResizeEvent area(Area, QSize());
    QApplication::sendEvent(canvas, &area);
    for (auto _ : state) {
        canvas->openFile(c.path);
        // The wait ends at the first picture that is not null, so it measures a fresh opening only
        // as long as openFile leaves the canvas without the previous one. WaitForMoreEvents sleeps
        // between events instead of spinning and taking processor time from the workers.
        while (canvas->pixmap(Qt::ReturnByValue).isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        // Work that goes on after the picture appears is finished outside the timing, so it
        // neither counts here nor overlaps the next opening.
        settleWorkers();
        state.ResumeTiming();
    }
    state.SetLabel(c.name);
}

// The whole window opening a file: the interface thread's longest stretch of
// work (thread time, and wall time on this busy machine) while the file is
// read, taken, rendered, shown and its camera picture fitted.
void BM_OpenInWindow(benchmark::State &state)
{
    const Case &c = caseOf(state);
    Widget window;
    window.show();
    // The widgets are found by object name, so renaming them in the window breaks this benchmark:
    // a null result would be dereferenced in the wait below.
    auto *canvas = window.findChild<DrawLabel *>(QStringLiteral("content_image"));
    auto *thumbnail = window.findChild<QLabel *>(QStringLiteral("device_scene_label"));
    QCoreApplication::processEvents();
    qint64 longestCpu = 0;
    qint64 longestWall = 0;
    for (auto _ : state) {
        // Dropping the maxima here keeps showing the window and settling the previous iteration
        // out of the figures.
        timedApp()->reset();
        const qint64 cpu = threadCpuNanoseconds();
        QElapsedTimer wall;
        wall.start();
        window.openPath(c.path);
        // openPath is called directly and not from an event, so notify never sees it as a whole.
        // It is noted by hand to compete with the events that follow.
        timedApp()->note(wall.nsecsElapsed(), threadCpuNanoseconds() - cpu);
        // Both pictures must be there, since the canvas and the camera thumbnail are filled
        // separately and either can come last.
        while (canvas->pixmap(Qt::ReturnByValue).isNull() ||
               thumbnail->pixmap(Qt::ReturnByValue).isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        settleWorkers();
        // The worst of all iterations is kept, not an average, because a single long stretch is
        // what a user would feel. Events handled while settling are included, as the maxima are
        // read after it.
        longestCpu = std::max(longestCpu, timedApp()->longestCpu);
        longestWall = std::max(longestWall, timedApp()->longestWall);
        state.ResumeTiming();
    }
    // Nanoseconds become milliseconds: 12500000 gives 12.5. The summary in main looks these
    // counters up by name.
    state.counters["ui_longest_cpu_ms"] = double(longestCpu) / 1e6;
    state.counters["ui_longest_wall_ms"] = double(longestWall) / 1e6;
    state.SetLabel(c.name);
}

// Taking a prepared 4096 x 4096 result on the interface thread: the canvas
// keeps it, the window fills its panel, the first render is started.
void BM_TakeResult(benchmark::State &state)
{
    const Case &c = caseOf(state);
    Widget window;
    window.show();
    auto *canvas = window.findChild<DrawLabel *>(QStringLiteral("content_image"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Only this call is timed. The render it starts is waited for with the clock stopped, so
        // its cost stays out of the figure.
        canvas->onLoaded(c.file);
        state.PauseTiming();
        while (canvas->pixmap(Qt::ReturnByValue).isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settleWorkers();
        // The first call may end by delivering an event that starts another worker; the second
        // call waits for that one too.
        settleWorkers();
        state.ResumeTiming();
    }
    state.SetLabel(c.name);
}

BENCHMARK(BM_ScaleFloor)->Arg(SampleCase)->Arg(HighResolutionCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderBefore)->Arg(SampleCase)->Arg(HighResolutionCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliderStep)->Arg(SampleCase)->Arg(HighResolutionCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SliderStepShown)
    ->Arg(SampleCase)
    ->Arg(HighResolutionCase)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)->Arg(SampleCase)->Arg(HighResolutionCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open)->Arg(SampleCase)->Arg(HighResolutionCase)->Unit(benchmark::kMicrosecond);
// The count is fixed because each opening is long, and the counters are therefore the maximum of
// three openings. The fixed single repetition takes precedence over a repetition count from the
// command line.
BENCHMARK(BM_OpenInWindow)
    ->Arg(LargeCase)
    ->Iterations(3)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeResult)->Arg(LargeCase)->Iterations(5)->Unit(benchmark::kMillisecond);

// Prints a time and how many times its floor it is: 400 us against 1000 us is 0.40, which meets a
// target of 0.5. A target of 0 leaves the verdict out. A negative time or a floor that is not
// positive prints nothing, which also avoids dividing by zero.
void ratioLine(const char *label, double value, double floor, const char *floorLabel, double target)
{
    if (value < 0.0 || floor <= 0.0)
        return;
    const double ratio = value / floor;
    std::printf("  %-44s %10.1f us  %5.2f x %s", label, value, ratio, floorLabel);
    if (target > 0.0)
        std::printf("  (target <= %.1f x: %s)", target, ratio <= target ? "met" : "MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    MemoryTuning::apply(MemoryTuning::Profile::Viewer); // as the viewer does
    // The platform must be chosen before the application object exists, because its constructor
    // loads the plugin. A value set by the user is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    TimedApplication app(argc, argv);
    // Installed after the application is built, so messages from its start, such as a missing
    // platform plugin, still appear.
    qInstallMessageHandler(quietHandler); // the reader logs every step

    QTemporaryDir dir;
    QDir::setCurrent(dir.path()); // the window's settings file
    struct Made
    {
        const char *name;
        QByteArray bytes;
    };
    std::printf("Building the files...\n");
    const Made made[] = {
        {"sample", SampleGenerator::generate(1, true)},
        {"640x512 + 4000x3000 photo", SizedFile::build(QSize(640, 512), QSize(4000, 3000))},
        {"4096x4096 + 4096x4096 photo", SizedFile::build(QSize(4096, 4096), QSize(4096, 4096))},
    };
    std::vector<Case> all;
    for (const Made &m : made) {
        Case c;
        c.name = m.name;
        // The first word of the name becomes the file name, so "640x512 + 4000x3000 photo" is
        // written to 640x512.jpg. First words must therefore differ, or one file would overwrite
        // another.
        c.path = dir.filePath(QString::fromLatin1(m.name).section(' ', 0, 0) + ".jpg");
        QFile file(c.path);
        if (m.bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(m.bytes) != m.bytes.size()) {
            std::fprintf(stderr, "bench_opening: %s could not be made\n", m.name);
            return 1;
        }
        file.close();
        c.entiy = ParseTools::parseFile(c.path);
        // The photo is required as well as valid data, because the scaling, blending and thumbnail
        // benchmarks all work on it.
        if (!c.entiy.isValid() || c.entiy.cameraImage.isNull()) {
            std::fprintf(stderr, "bench_opening: %s is not usable\n", m.name);
            return 1;
        }
        c.file = LoadedFile::prepare(c.entiy);
        std::printf("  %-28s grey %d x %d, photo %d x %d, %lld bytes\n", m.name, c.entiy.greyWidth,
                    c.entiy.greyHeight, c.entiy.cameraImage.width(), c.entiy.cameraImage.height(),
                    qint64(m.bytes.size()));
        all.push_back(c);
    }
    // Set once the vector is complete; it outlives the benchmark run because it is local to main.
    cases = &all;

    MedianReporter reporter(isatty(fileno(stdout)) != 0);
    if (!reporter.runAll(argc, argv, 5, {"--benchmark_min_time=0.3"}))
        return 2;

    std::printf("\nSummary (median real time)\n");
    for (const int i : {int(SampleCase), int(HighResolutionCase)}) {
        const std::string arg = std::to_string(i);
        std::printf(" %s\n", all[std::size_t(i)].name);
        const double floor = reporter.microseconds("BM_ScaleFloor/" + arg);
        std::printf("  %-44s %10.1f us\n", "floor: smooth scaling of the photo", floor);
        ratioLine("slider step (kept palette picture, blend)",
                  reporter.microseconds("BM_SliderStep/" + arg), floor, "scaling", 0.5);
        ratioLine("  with the scaling to the shown size",
                  reporter.microseconds("BM_SliderStepShown/" + arg), floor, "scaling", 0.0);
        ratioLine("  a step before (palette, scaling, blend)",
                  reporter.microseconds("BM_RenderBefore/" + arg), floor, "scaling", 0.0);
        // The least an opening has to do. With 8000 us of parsing and 12000 us of rendering the
        // floor is 20000 us, and the target of 1.3 allows 26000 us.
        const double parseAndRender = reporter.microseconds("BM_Parse/" + arg) +
                                      reporter.microseconds("BM_RenderBefore/" + arg);
        std::printf("  %-44s %10.1f us\n", "floor: parse + one render", parseAndRender);
        ratioLine("openFile to picture shown", reporter.microseconds("BM_Open/" + arg),
                  parseAndRender, "parse+render", 1.3);
    }
    const std::string large = std::to_string(int(LargeCase));
    std::printf(" %s\n", all[LargeCase].name);
    std::printf("  %-44s %10.1f ms\n", "taking the prepared result (interface thread)",
                reporter.microseconds("BM_TakeResult/" + large) / 1000.0);
    const double cpu = reporter.counter("BM_OpenInWindow/" + large, "ui_longest_cpu_ms");
    const double wall = reporter.counter("BM_OpenInWindow/" + large, "ui_longest_wall_ms");
    // Thread time decides the verdict, since wall time also grows when other processes hold the
    // processor. A missed target is only printed and does not change the exit code.
    if (cpu >= 0.0 && wall >= 0.0) {
        std::printf("  %-44s %10.1f ms thread time, %.1f ms wall  (target <= 16 ms: %s)\n",
                    "longest interface-thread stretch, whole open", cpu, wall,
                    cpu <= 16.0 ? "met" : "MISSED");
    }
    return 0;
}
