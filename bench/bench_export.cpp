// Writing a 640 x 512 temperature matrix as CSV and as float TIFF, each
// measured against reading the file it comes from: an export must take less
// than the parse. The file is a synthetic shot of that size with its photo.
// The parse reads from the page cache, so the exports go to memory as well
// (/dev/shm where there is one); the same export into the temporary folder is
// shown beside them: on a disk, committing the file waits for it.

#include "matrixcsv.h"
#include "matrixexport.h"
#include "matrixtiff.h"
#include "parsetools.h"
#include "rawmatrix.h"
#include "samplegenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "medianreporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

struct Shot
{
    QString path;
    QString dir;
    QString diskDir;
    RawMatrix matrix;
};

Shot *shot = nullptr;

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

void BM_Parse(benchmark::State &state)
{
    for (auto _ : state) {
        const ParseEntiy e = ParseTools::parseFile(shot->path);
        benchmark::DoNotOptimize(e.tempData.constData());
    }
}

// The whole export: text or TIFF made, written aside and renamed.
void BM_ExportFile(benchmark::State &state)
{
    const bool tiff = state.range(0) != 0;
    const QString out = shot->dir + (tiff ? "/matrix.tif" : "/matrix.csv");
    for (auto _ : state) {
        if (!writeMatrix(out, shot->matrix, TempUnit(state.range(1)), nullptr))
            state.SkipWithError("cannot write the export");
    }
    state.SetLabel(tiff ? "TIFF" : "CSV");
}

// As above, onto a disk.
void BM_ExportFileOnDisk(benchmark::State &state)
{
    const QString out = shot->diskDir + "/matrix.tif";
    for (auto _ : state) {
        if (!writeMatrix(out, shot->matrix, TempUnit::Celsius, nullptr))
            state.SkipWithError("cannot write the export");
    }
    state.SetLabel("TIFF");
}

// The encoding alone, for orientation.
void BM_Encode(benchmark::State &state)
{
    const bool tiff = state.range(0) != 0;
    for (auto _ : state) {
        const QByteArray bytes = tiff ? matrixTiff(shot->matrix, TempUnit(state.range(1)))
                                      : matrixCsv(shot->matrix, TempUnit(state.range(1)));
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetLabel(tiff ? "TIFF" : "CSV");
}

// Kelvin is the slowest CSV: every reading's text is formatted exactly.
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFile)
    ->Args({0, int(TempUnit::Celsius)})
    ->Args({0, int(TempUnit::Kelvin)})
    ->Args({1, int(TempUnit::Celsius)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFileOnDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)
    ->Args({0, int(TempUnit::Kelvin)})
    ->Args({1, int(TempUnit::Celsius)})
    ->Unit(benchmark::kMillisecond);

void printSummary(const MedianReporter &r)
{
    const double parse = r.value("BM_Parse");
    if (parse <= 0.0)
        return;
    std::printf("\nSummary (median real time)\n  parse of the 640 x 512 shot %10.2f ms\n", parse);
    const std::pair<const char *, const char *> exports[] = {
        {"export as CSV, Celsius", "BM_ExportFile/0/0"},
        {"export as CSV, Kelvin", "BM_ExportFile/0/2"},
        {"export as TIFF", "BM_ExportFile/1/0"}};
    for (const auto &e : exports) {
        const double time = r.value(e.second);
        if (time < 0.0)
            continue;
        const double ratio = time / parse;
        std::printf("  %-27s %10.2f ms   %5.2f x parse  (target < 1 x: %s)\n", e.first, time, ratio,
                    ratio < 1.0 ? "met" : "MISSED");
    }
    const double disk = r.value("BM_ExportFileOnDisk");
    if (disk >= 0.0)
        std::printf("  %-27s %10.2f ms   (committing waits for the disk)\n",
                    "export as TIFF into /tmp", disk);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietHandler); // the reader logs every step

    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir dir(QFileInfo(memory).isWritable() ? memory + "/bench_export-XXXXXX" : QString());
    QTemporaryDir diskDir(QDir::tempPath() + "/bench_export-XXXXXX");
    Shot s;
    s.dir = dir.path();
    s.diskDir = diskDir.isValid() ? diskDir.path() : dir.path();
    s.path = dir.filePath(QStringLiteral("large.jpg"));
    const QByteArray bytes = SampleGenerator::generate(1, true, QSize(640, 512));
    QFile file(s.path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "bench_export: no sample file could be made\n");
        return 1;
    }
    file.close();
    const ParseEntiy entiy = ParseTools::parseFile(s.path);
    s.matrix = RawMatrix(entiy);
    if (!entiy.isValid() || s.matrix.size() != QSize(640, 512)) {
        std::fprintf(stderr, "bench_export: the sample file is not usable\n");
        return 1;
    }
    shot = &s;
    std::printf("Shot: matrix %d x %d, photo %d x %d, file %d bytes; exports to %s\n",
                s.matrix.width(), s.matrix.height(), entiy.cameraImage.width(),
                entiy.cameraImage.height(), int(bytes.size()), qPrintable(s.dir));

    MedianReporter reporter(isatty(fileno(stdout)) != 0);
    if (!reporter.runAll(argc, argv, 5))
        return 2;
    printSummary(reporter);
    return 0;
}
