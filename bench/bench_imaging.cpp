// Reading and rendering the sample shot, each measured against the work it
// cannot avoid: parsing must decode both JPEGs, and a render must scale the
// photo to the grey image's size.

#include "colortables.h"
#include "imagethread.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "smoothscale.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "medianreporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Inputs the benchmarks share. main fills them once before the first run, so generating the file
// and cutting out its JPEGs are never timed; the benchmarks only read them.
struct Sample
{
    QString path;
    QByteArray thermalJpeg;
    QByteArray photoJpeg;
    ParseEntiy entiy;
};

// Points at a local of main and stays null until the sample has passed its checks. The benchmarks
// dereference it unchecked, so it must be set before runAll.
Sample *sample = nullptr;

// A JPEG stream from its start to the first FF D9 pair that follows it.
QByteArray jpegAt(const QByteArray &file, int start)
{
    // The search begins past the opening marker bytes, and the + 2 keeps the end marker in the
    // slice: with start 0 and the pair found at 1000, the result is bytes 0 to 1001. Without an
    // end marker the result is empty.
    const int end = file.indexOf("\xFF\xD9", start + 3);
    return end < 0 ? QByteArray() : file.mid(start, end + 2 - start);
}

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

// Both pictures are decoded from memory into fresh images on each pass, so no file access counts
// towards this floor. It is the divisor for BM_Parse in the summary.
void BM_DecodeFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QImage thermal;
        QImage photo;
        thermal.loadFromData(sample->thermalJpeg);
        photo.loadFromData(sample->photoJpeg);
        benchmark::DoNotOptimize(thermal.constBits());
        benchmark::DoNotOptimize(photo.constBits());
    }
}

void BM_ScaleFloor(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    for (auto _ : state) {
        // Same source and target size as the fused render, which makes this time a fair divisor
        // for it.
        const QImage scaled = e.cameraImage.scaled(e.greyWidth, e.greyHeight, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

// The scaling the renderer uses: Qt 5.15's picture on either Qt. For the
// camera's RGB32 photo it is Qt's own scaling; a grey photo is converted to
// RGB32 first, as Qt 5 does and Qt 6 does not.
void BM_SmoothScaled(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    for (auto _ : state) {
        const QImage scaled = smoothScaled(e.cameraImage, e.greyWidth, e.greyHeight);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void BM_ScaleFloorGrey(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    // Converted ahead of the loop, so only the scaling of the grey picture is timed.
    const QImage grey = e.cameraImage.convertToFormat(QImage::Format_Grayscale8);
    for (auto _ : state) {
        const QImage scaled =
            grey.scaled(e.greyWidth, e.greyHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void BM_SmoothScaledGrey(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    const QImage grey = e.cameraImage.convertToFormat(QImage::Format_Grayscale8);
    for (auto _ : state) {
        // The input is still Grayscale8 here, so the conversion to RGB32 counts as part of the
        // measured work, unlike in BM_ScaleFloorGrey.
        const QImage scaled = smoothScaled(grey, e.greyWidth, e.greyHeight);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void BM_Parse(benchmark::State &state)
{
    for (auto _ : state) {
        // Goes through the path, so opening and reading the file are included on top of the
        // decoding that BM_DecodeFloor measures.
        const ParseEntiy e = ParseTools::parseFile(sample->path);
        benchmark::DoNotOptimize(e.greyData.constData());
    }
}

void BM_PaletteRender(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    ImageThread thread(ImageThread::FuseMode);
    // Set once outside the loop: the inputs stay the same and only renderThermal is timed.
    thread.setFuseData(e.cameraImage, e.greyData, e.greyWidth, e.greyHeight, int(ColorLut::Iron),
                       50);
    for (auto _ : state) {
        const QImage picture = thread.renderThermal();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// One slider step: palette picture, photo scaling and blend.
void BM_FusedRender(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    ImageThread thread(ImageThread::FuseMode);
    int rate = 0;
    for (auto _ : state) {
        // Handed over again on each pass because the rate changes, as it does when the slider
        // moves; the cost of the call belongs to the step.
        thread.setFuseData(e.cameraImage, e.greyData, e.greyWidth, e.greyHeight,
                           int(ColorLut::Iron), rate);
        const QImage picture = thread.renderFused();
        benchmark::DoNotOptimize(picture.constBits());
        // Runs through 0 to 100 and wraps: after 100 comes 101 % 101 = 0. The result thus averages
        // over the blend rates instead of favouring one.
        rate = (rate + 1) % 101;
    }
}

// The same step with the photo already at the grey image's size: palette
// picture and blend only.
void BM_FusedNoScaling(benchmark::State &state)
{
    const ParseEntiy &e = sample->entiy;
    // Scaled before timing starts. Comparing this benchmark with BM_FusedRender shows what scaling
    // the photo adds to a step.
    const QImage photo = e.cameraImage.scaled(e.greyWidth, e.greyHeight, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
    ImageThread thread(ImageThread::FuseMode);
    int rate = 0;
    for (auto _ : state) {
        thread.setFuseData(photo, e.greyData, e.greyWidth, e.greyHeight, int(ColorLut::Iron), rate);
        const QImage picture = thread.renderFused();
        benchmark::DoNotOptimize(picture.constBits());
        rate = (rate + 1) % 101;
    }
}

// The function names double as lookup keys for the summary in main, so a rename must be made there
// too. The unit is also fixed: printLine writes "us" without converting.
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmoothScaled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleFloorGrey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmoothScaledGrey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaletteRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FusedRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FusedNoScaling)->Unit(benchmark::kMicrosecond);

// A benchmark with a negative value gets no line. The ratio needs a floor with a positive time,
// and the verdict a target above 0: 250 us over a floor of 200 us prints 1.25 x, which meets a
// target of 1.3.
void printLine(const MedianReporter &r, const char *label, const char *name, const char *floor,
               const char *floorLabel, double target)
{
    const double time = r.value(name);
    if (time < 0.0)
        return;
    std::printf("  %-34s %10.1f us", label, time);
    const double floorTime = floor ? r.value(floor) : -1.0;
    if (floorTime > 0.0) {
        const double ratio = time / floorTime;
        std::printf("   %5.2f x %s", ratio, floorLabel);
        if (target > 0.0)
            std::printf("  (target <= %.1f x: %s)", target, ratio <= target ? "met" : "MISSED");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietHandler); // the reader logs every step

    // Deletes the folder when main returns, so it has to outlive the runs: BM_Parse reopens the
    // sample on each pass.
    QTemporaryDir dir;
    Sample s;
    const QByteArray bytes = SampleGenerator::generate(1, true);
    s.path = dir.filePath(QStringLiteral("sample.jpg"));
    QFile file(s.path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "bench_imaging: no sample file could be made\n");
        return 1;
    }
    // Flushes buffered bytes to disk; parseFile opens the file by its path and would otherwise
    // risk reading it incomplete.
    file.close();
    s.thermalJpeg = jpegAt(bytes, 0);
    // The photo's stream is expected right behind the first one, so the length of the first slice
    // is the start of the second.
    s.photoJpeg = jpegAt(bytes, s.thermalJpeg.size());
    s.entiy = ParseTools::parseFile(s.path);
    // The start marker is tested because the second slice is cut purely by position; a mismatch
    // would leave BM_DecodeFloor timing something other than two JPEGs.
    if (!s.entiy.isValid() || s.entiy.cameraImage.isNull() || !s.photoJpeg.startsWith("\xFF\xD8")) {
        std::fprintf(stderr, "bench_imaging: the sample file is not usable\n");
        return 1;
    }
    sample = &s;
    std::printf("Sample: grey image %d x %d, photo %d x %d (%s), file %d bytes\n",
                s.entiy.greyWidth, s.entiy.greyHeight, s.entiy.cameraImage.width(),
                s.entiy.cameraImage.height(),
                s.entiy.cameraImage.format() == QImage::Format_RGB32 ? "RGB32" : "other format",
                int(bytes.size()));

    MedianReporter reporter(isatty(fileno(stdout)) != 0);
    // Asks for at least 0.3 s of measuring per run. Failure here returns 2, while an unusable
    // sample returns 1.
    if (!reporter.runAll(argc, argv, 5, {"--benchmark_min_time=0.3"}))
        return 2;

    std::printf("\nSummary (median real time)\n");
    std::printf(" floors\n");
    // Floors have nothing to be compared with, so they pass no floor and print the time alone.
    printLine(reporter, "JPEG decode of both pictures", "BM_DecodeFloor", nullptr, "", 0.0);
    printLine(reporter, "smooth scaling of the photo", "BM_ScaleFloor", nullptr, "", 0.0);
    printLine(reporter, "  the same, grey photo", "BM_ScaleFloorGrey", nullptr, "", 0.0);
    std::printf(" work\n");
    printLine(reporter, "Qt 5's smooth scaling of the photo", "BM_SmoothScaled", "BM_ScaleFloor",
              "scaling", 0.0);
    printLine(reporter, "  the same, grey photo", "BM_SmoothScaledGrey", "BM_ScaleFloorGrey",
              "Qt's own", 0.0);
    printLine(reporter, "parse", "BM_Parse", "BM_DecodeFloor", "decode", 1.3);
    printLine(reporter, "palette render", "BM_PaletteRender", "BM_ScaleFloor", "scaling", 0.0);
    printLine(reporter, "fused render (one slider step)", "BM_FusedRender", "BM_ScaleFloor",
              "scaling", 2.0);
    printLine(reporter, "  of which palette render and blend", "BM_FusedNoScaling", "BM_ScaleFloor",
              "scaling", 0.0);
    // A missed target shows only in the printed text; the exit code stays 0.
    return 0;
}
