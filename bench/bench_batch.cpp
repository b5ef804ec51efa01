// calidra-cli batch against the work it cannot avoid, in the same process:
// for every file of a mixed set the parse, the render (palette picture, photo
// shrunk and blended) and the PNG encoding, summed; then the batch itself with
// one job over the same files, outputs written to the temporary folder. Per
// file the batch should take no more than 1.25 x the sum of those parts.
//
// The set is made here (the sample's 240 x 320 frame and a 640 x 512 one with
// a 12-megapixel photo, alternating), or taken from the folder named by
// CALIDRA_BATCH_SHOTS (bench/batch makes 300 such files).

#include "clitool.h"
#include "fusion.h"
#include "paletterender.h"
#include "parsetools.h"
#include "samplegenerator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "medianreporter.h"
#include "memorytuning.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int MadeFiles = 8;
const QSize LargeFrame(640, 512);
const QSize LargePhoto(4000, 3000);

struct ShotSet
{
    QString folder;
    QStringList files;
    QString outputs;
};

ShotSet *shots = nullptr;

void quietHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

void BM_PartsPerFile(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &file : shots->files) {
            const ParseEntiy e = ParseTools::parseFile(file);
            const QImage picture =
                fuseImages(e.cameraImage,
                           renderPalette(e.greyData, e.greyWidth, e.greyHeight, e.info.colorLut),
                           e.info.fuseRate);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "png").write(picture);
            benchmark::DoNotOptimize(png.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * shots->files.size());
}

void BM_BatchPerFile(benchmark::State &state)
{
    const QStringList args{"calidra-cli", "batch", shots->folder, "-o",     shots->outputs,
                           "--jobs",      "1",     "--force",     "--quiet"};
    for (auto _ : state) {
        if (CliTool::run(args) != 0)
            state.SkipWithError("the batch failed");
    }
    state.SetItemsProcessed(state.iterations() * shots->files.size());
}

BENCHMARK(BM_PartsPerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BatchPerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

bool makeShots(const QString &folder, QStringList &files)
{
    for (int i = 0; i < MadeFiles; ++i) {
        const bool large = i % 2 == 1;
        const QByteArray bytes =
            large ? SampleGenerator::generate(quint32(i + 1), true, LargeFrame, LargePhoto)
                  : SampleGenerator::generate(quint32(i + 1), true);
        const QString path = folder + QStringLiteral("/shot-%1.jpg").arg(i);
        QFile file(path);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes) != bytes.size())
            return false;
        files.append(path);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The parts are timed with the memory settings calidra-cli runs with.
    MemoryTuning::apply(MemoryTuning::Profile::CommandLine);
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietHandler); // the reader logs every step

    QTemporaryDir made;
    QTemporaryDir outputs;
    ShotSet set;
    set.outputs = outputs.path();
    set.folder = qEnvironmentVariable("CALIDRA_BATCH_SHOTS");
    if (set.folder.isEmpty()) {
        set.folder = made.path();
        if (!makeShots(set.folder, set.files)) {
            std::fprintf(stderr, "bench_batch: no sample files could be made\n");
            return 1;
        }
    } else {
        QDirIterator it(set.folder, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            set.files.append(it.next());
    }
    if (set.files.isEmpty()) {
        std::fprintf(stderr, "bench_batch: no files in %s\n", qPrintable(set.folder));
        return 1;
    }
    shots = &set;
    std::printf("%d files in %s, outputs to %s\n", int(set.files.size()), qPrintable(set.folder),
                qPrintable(set.outputs));

    MedianReporter reporter(false);
    if (!reporter.runAll(argc, argv, 3))
        return 2;

    const double parts = reporter.value("BM_PartsPerFile");
    const double whole = reporter.value("BM_BatchPerFile");
    if (parts > 0.0 && whole >= 0.0) {
        const double files = set.files.size();
        const double ratio = whole / parts;
        std::printf("\nPer file: parse + render + PNG %.1f ms, batch --jobs 1 %.1f ms: "
                    "%.2f x (target <= 1.25 x: %s)\n",
                    parts / files, whole / files, ratio, ratio <= 1.25 ? "met" : "MISSED");
    }
    return 0;
}
