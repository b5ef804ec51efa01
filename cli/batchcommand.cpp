/*
 * Runs one batch over many inputs: checks the options, collects the inputs, plans their outputs
 * and hands the work to a bounded number of jobs. An optional first pass over all inputs finds a
 * common range, which must reach the job before rendering starts. The rendering pass takes just
 * this shard's positions and feeds each outcome to the counts, the progress display and the
 * summary. Both passes share one set of counts and one clock, so these are reset in between. The
 * summary is opened before rendering and committed after it.
 */
#include "batchcommand.h"

#include "batchinputs.h"
#include "batchjob.h"
#include "batchprogress.h"
#include "boundedpool.h"
#include "outputplan.h"
#include "renderoptions.h"
#include "shapeargument.h"
#include "summaryfile.h"
#include "summarytable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <unistd.h>

namespace {

constexpr int TickMs = 100;

// Digits only, as far as an int goes: toInt() alone would also take "+5" and " 5".
bool parseCount(const QString &text, int &value)
{
    // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
    // overflow. Ten digits could, and are refused whatever their value.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    value = text.toInt();
    return true;
}

// "1/4" gives shard 1 of 4; "4/4" fails because shards count from 0, and "1/2/3" because it splits
// into three parts. The outputs may already be changed when this returns false, so use them only
// on success.
bool parseShard(const QString &text, int &shard, int &shards)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    return parts.size() == 2 && parseCount(parts[0], shard) && parseCount(parts[1], shards) &&
           shards >= 1 && shard < shards;
}

} // namespace

QString BatchCommand::description() const
{
    return QStringLiteral(
        "Renders every INPUT as render does and writes the picture as PNG under OUTDIR. An "
        "INPUT is a file, or a folder searched through its subfolders for .jpg and .jpeg "
        "files in any letter case (hidden ones passed over), taken in sorted order; a "
        "folder's files keep their path inside it under OUTDIR, a file given alone takes "
        "its name. --export also writes the matrix beside the picture as export does. "
        "SHAPE is a shape of measure (--point, --line, --rect, --oval, --polygon, in matrix "
        "cells), measured on every file for the summary.\n\n"
        "--summary writes one CSV row per input in input order: its position, path, whether "
        "it was usable and why not, device name and serial, capture time, emissivity, the "
        "matrix's hottest, coldest and centre reading in the unit with their cells, and per "
        "shape its cells, mean, SD, maximum and minimum with their cells.\n\n"
        "--range common colours every file on one scale, from the lowest to the highest "
        "reading of all usable inputs, found in a first pass over all of them (all shards "
        "too, so that shards agree).\n\n"
        "Outputs are written under a temporary name and renamed when complete, so an "
        "interrupted batch leaves only whole files; a rerun skips inputs whose outputs are "
        "there and newer than the input (--force redoes them), and removes what an "
        "interrupted write left. An output that would overwrite an input, lie outside OUTDIR "
        "(through a link) or be another input's output too is refused. Progress goes to "
        "stderr: a bar on a terminal, a line every ten seconds otherwise.\n\n"
        "--shard K/N takes only the inputs whose position in the sorted order is K modulo "
        "N, so that N machines can share one survey; the summary of shard 0 has the column "
        "names, the others only rows, so that the summaries concatenate to the whole.\n\n"
        "Exit status 0 when every input was usable and done, 1 when any was not.");
}

// The option names are repeated as literals in execute(), so a rename has to be made in both
// places: the parser returns an empty value for a name it does not know.
void BatchCommand::addOptions(QCommandLineParser &parser) const
{
    parser.addPositionalArgument(QStringLiteral("INPUT"),
                                 QStringLiteral("Radiometric JPEGs, or folders of them."));
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Output folder."),
                                        QStringLiteral("OUTDIR")));
    RenderOptions::addOptions(parser, true);
    parser.addOption(QCommandLineOption(QStringLiteral("export"),
                                        QStringLiteral("Also write the matrix, csv or tif."),
                                        QStringLiteral("FORMAT")));
    ShapeArgument::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("summary"),
                                        QStringLiteral("Write the summary CSV to FILE."),
                                        QStringLiteral("FILE.csv")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("jobs"),
        QStringLiteral("Files at a time, 1 to %1 (default: the processor's cores).").arg(MaxJobs),
        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(QStringLiteral("shard"),
                                        QStringLiteral("Only the inputs at positions K modulo N."),
                                        QStringLiteral("K/N")));
    parser.addOption(QCommandLineOption(QStringLiteral("force"),
                                        QStringLiteral("Redo inputs whose outputs are complete.")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("quiet"), QStringLiteral("No progress on stderr.")));
}

// The first stream is left unnamed because nothing is written to it; errors and progress both go
// to err.
int BatchCommand::execute(const QCommandLineParser &parser, QTextStream &, QTextStream &err)
{
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("missing INPUT"));
    const QString outputFolder = parser.value(QStringLiteral("o"));
    if (outputFolder.isEmpty())
        return usageError(err, QStringLiteral("missing -o OUTDIR"));
    RenderOptions render;
    QString error;
    if (!RenderOptions::fromParser(parser, true, render, error))
        return usageError(err, error);
    // Unknown also stands for "no export asked for", so a bad format has to be caught inside the
    // branch below; later it would look like a batch without --export.
    MatrixFormat matrixFormat = MatrixFormat::Unknown;
    if (parser.isSet(QStringLiteral("export"))) {
        const QString format = parser.value(QStringLiteral("export"));
        matrixFormat = format == QLatin1String("csv")   ? MatrixFormat::Csv
                       : format == QLatin1String("tif") ? MatrixFormat::Tiff
                                                        : MatrixFormat::Unknown;
        if (matrixFormat == MatrixFormat::Unknown)
            return usageError(err,
                              QStringLiteral("--export takes csv or tif, not '%1'").arg(format));
    }
    QList<ShapeArgument> shapes;
    if (!ShapeArgument::fromParser(parser, shapes, error))
        return usageError(err, error);
    const QString summaryPath = parser.value(QStringLiteral("summary"));
    // isSet() is tested as well, since an empty file name would otherwise pass for no summary at
    // all.
    if (parser.isSet(QStringLiteral("summary")) && summaryPath.isEmpty())
        return usageError(err, QStringLiteral("--summary needs a file name"));
    if (!shapes.isEmpty() && summaryPath.isEmpty())
        return usageError(err, QStringLiteral("shapes are measured for --summary; give one"));
    int jobs = QThread::idealThreadCount();
    if (parser.isSet(QStringLiteral("jobs")) &&
        (!parseCount(parser.value(QStringLiteral("jobs")), jobs) || jobs < 1 || jobs > MaxJobs))
        return usageError(err, QStringLiteral("--jobs needs a number from 1 to %1").arg(MaxJobs));
    // Raises the default to at least one job; a number given with --jobs has already been checked.
    jobs = qMax(1, jobs);
    int shard = 0;
    int shards = 1;
    if (parser.isSet(QStringLiteral("shard")) &&
        !parseShard(parser.value(QStringLiteral("shard")), shard, shards)) {
        return usageError(err, QStringLiteral("--shard takes K/N with N at least 1 and K from 0 "
                                              "to N - 1, not '%1'")
                                   .arg(parser.value(QStringLiteral("shard"))));
    }
    const bool force = parser.isSet(QStringLiteral("force"));
    // --quiet wins even on a terminal; without it, a terminal gets the bar and a pipe or file gets
    // lines.
    BatchProgress progress(err, parser.isSet(QStringLiteral("quiet")) ? BatchProgress::Style::Quiet
                                : isatty(STDERR_FILENO) == 1          ? BatchProgress::Style::Bar
                                                             : BatchProgress::Style::Lines);

    const QList<BatchInput> inputs = collectInputs(arguments);
    // The plan covers all inputs, not just this shard's, so its indexes are positions in the full
    // sorted list and the summary checks below also see the files of other shards.
    const OutputPlan plan(outputFolder, BatchJob::suffixes(matrixFormat), inputs);
    if (!summaryPath.isEmpty() && plan.isInput(summaryPath))
        return usageError(err,
                          QStringLiteral("--summary %1 would overwrite an input").arg(summaryPath));
    if (!summaryPath.isEmpty() && plan.isOutput(summaryPath))
        return usageError(err, QStringLiteral("--summary %1 is also an output").arg(summaryPath));
    // The folder is made only after the usage checks above, so a refused command line returns
    // before this creates it or leftovers are removed.
    if (!plan.isValid() || !QDir().mkpath(outputFolder))
        return fail(err, Unusable,
                    QStringLiteral("cannot create the folder '%1'").arg(outputFolder));

    // Steps through the full list: with ten inputs, shard 1/4 takes positions 1, 5 and 9. A shard
    // number past the last input leaves the list empty, and the batch then ends with nothing
    // rendered and status Ok.
    QVector<int> mine;
    QStringList myOutputs;
    for (int position = shard; position < inputs.size(); position += shards) {
        mine.append(position);
        myOutputs << plan.outputs(position);
    }
    if (!summaryPath.isEmpty())
        myOutputs << summaryPath;
    // Limited to this shard's own outputs, because other machines may be writing theirs in the
    // same folder. It has to come before the passes below start writing.
    OutputPlan::removeLeftovers(myOutputs);

    const SummaryTable table(shapes, render.unit());
    BatchJob job(inputs, plan, render, summaryPath.isEmpty() ? nullptr : &table, force);
    QElapsedTimer clock;
    BatchProgress::Counts counts;
    // Captures by reference, so the same function serves both passes and sees the counts cleared
    // and the clock restarted between them.
    const auto tick = [&] { progress.update(counts, clock.elapsed()); };

    if (render.range().mode() == RangeOption::Mode::Common) {
        clock.start();
        progress.start(QStringLiteral("finding the common range"), inputs.size());
        bool found = false;
        qint16 lowest = 0;
        qint16 highest = 0;
        // Runs over inputs.size(), not mine.size(): each shard reads all files and so arrives at
        // the same scale. The second function changes the counts and limits without a lock, so it
        // relies on being called for one result at a time.
        runBounded<BatchJob::Limits>(
            jobs, inputs.size(), [&](int position) { return job.limits(position); },
            [&](int, const BatchJob::Limits &limits) {
                ++counts.done;
                if (!limits.usable) {
                    ++counts.unusable;
                    return;
                }
                ++counts.usable;
                // The found flag is needed because 0 is a possible reading: starting from the
                // initial zeros would pull the range to 0. Files reading 215 to 340 and 180 to 300
                // tenths give 180 to 340.
                lowest = found ? qMin(lowest, limits.lowest) : limits.lowest;
                highest = found ? qMax(highest, limits.highest) : limits.highest;
                found = true;
            },
            tick, TickMs);
        const TemperatureRange common =
            TemperatureRange::fromTenths(lowest, highest, render.unit());
        job.setCommonRange(common);
        progress.finish(counts, clock.elapsed(),
                        found ? QStringLiteral("common range %1:%2 (%3) from %4 usable files")
                                    .arg(common.low(), 0, 'f', 1)
                                    .arg(common.high(), 0, 'f', 1)
                                    .arg(temperatureUnitSign(int(render.unit())))
                                    .arg(counts.usable)
                              : QStringLiteral("no usable file for the common range"));
        // Without this reset the rendering pass would add to the first: ten inputs with two
        // unusable would end as 20 done and 4 unusable.
        counts = BatchProgress::Counts();
    }

    // Opened ahead of the rendering pass, so a summary that cannot be written ends the command
    // before the long work starts.
    SummaryFile summary(summaryPath);
    // The column names once, at the head of the whole: in shard 0.
    if (!summaryPath.isEmpty() && !summary.open(shard == 0 ? table.header() : QByteArray())) {
        return fail(
            err, Unusable,
            QStringLiteral("cannot write '%1': %2").arg(summaryPath, summary.errorString()));
    }
    clock.start();
    progress.start(QStringLiteral("rendering"), mine.size());
    // Here i is an index into mine, not an input position, and mine.at(i) converts it: for shard
    // 1/4, i = 2 is position 9.
    runBounded<BatchJob::Outcome>(
        jobs, mine.size(), [&](int i) { return job.process(mine.at(i)); },
        [&](int i, const BatchJob::Outcome &outcome) {
            ++counts.done;
            if (outcome.usable) {
                ++counts.usable;
                // Files already complete are counted within the usable ones, not beside them.
                counts.complete += outcome.complete ? 1 : 0;
            } else {
                ++counts.unusable;
                // Both strings go into one arg() call, which replaces them in a single pass;
                // chained calls would misread a path that itself contains "%2".
                progress.message(QStringLiteral("calidra-cli batch: %1: %2")
                                     .arg(inputs.at(mine.at(i)).path, outcome.problem));
            }
            // Outside the branches above, so unusable files get their row too. The row number is
            // i, which runs without gaps within a shard.
            if (!summaryPath.isEmpty())
                summary.add(i, outcome.row);
        },
        tick, TickMs);
    // Read once, so that the seconds and the rate in the closing line agree: 120 files in 8000 ms
    // give 8.0 s and 15.0 files/s. A zero time would divide by zero and gives a rate of 0.0
    // instead.
    const qint64 elapsed = clock.elapsed();
    progress.finish(counts, elapsed,
                    QStringLiteral("%1 files in %2 s, %3 files/s: %4 usable (%5 already "
                                   "complete), %6 unusable")
                        .arg(counts.done)
                        .arg(elapsed / 1000.0, 0, 'f', 1)
                        .arg(elapsed > 0 ? counts.done * 1000.0 / elapsed : 0.0, 0, 'f', 1)
                        .arg(counts.usable)
                        .arg(counts.complete)
                        .arg(counts.unusable));
    // A failed commit returns Unusable even when all the pictures were written.
    if (!summaryPath.isEmpty() && !summary.commit()) {
        return fail(
            err, Unusable,
            QStringLiteral("cannot write '%1': %2").arg(summaryPath, summary.errorString()));
    }
    // Counts only this shard's rendering pass, so a file that is unusable in another shard does
    // not affect this status.
    return counts.unusable > 0 ? Unusable : Ok;
}
