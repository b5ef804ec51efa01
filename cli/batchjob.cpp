/*
 * Takes one input from its position in the list to an outcome: look up its planned outputs, skip
 * it if they are up to date, otherwise parse, render, export and make the summary row. Each call
 * builds its result in local variables and only reads the members, so these must not change while
 * workers run; a common range has to be set before that. The plan and the summary table are not
 * copied and must outlive the job.
 */
#include "batchjob.h"

#include "parsetools.h"
#include "rawmatrix.h"
#include "unusablereason.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {

bool writePng(const QString &path, const QImage &picture, QString &problem)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier picture at this path as it was. That matters because isComplete judges outputs by
    // presence and date alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        problem = QStringLiteral("cannot write '%1': %2").arg(path, writer.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        problem = QStringLiteral("cannot write '%1': %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

BatchJob::BatchJob(const QList<BatchInput> &inputs, const OutputPlan &plan,
                   const RenderOptions &render, const SummaryTable *summary, bool force)
    : inputs(inputs), plan(plan), render(render), summary(summary), force(force)
{
}

// The order is a contract with write, which takes the first output as the picture and the second
// as the matrix.
QStringList BatchJob::suffixes(MatrixFormat matrixFormat)
{
    QStringList all{QStringLiteral(".png")};
    if (matrixFormat == MatrixFormat::Csv)
        all << QStringLiteral(".csv");
    else if (matrixFormat == MatrixFormat::Tiff)
        all << QStringLiteral(".tif");
    return all;
}

BatchJob::Outcome BatchJob::process(int position) const
{
    const QString &path = inputs.at(position).path;
    Outcome outcome;
    const QStringList &outputs = plan.outputs(position);
    // No outputs means that the plan refused this input; its reason becomes the problem, and the
    // file is not read.
    if (outputs.isEmpty()) {
        outcome.problem = plan.refusal(position);
        if (summary)
            outcome.row = summary->unreadRow(position, path, outcome.problem);
        return outcome;
    }
    outcome.complete = !force && isComplete(path, outputs);
    // A complete input is read again only for its summary row.
    if (outcome.complete && !summary) {
        outcome.usable = true;
        return outcome;
    }
    const ParseEntiy entiy = ParseTools::parseFile(path);
    if (!entiy.isValid()) {
        // Up-to-date outputs do not help an input that can no longer be read for its summary row,
        // so it is reported as unusable and not as complete.
        outcome.complete = false;
        outcome.problem = unusableReason(path, entiy);
        if (summary)
            outcome.row = summary->unreadRow(position, path, outcome.problem);
        return outcome;
    }
    if (!outcome.complete)
        write(entiy, outputs, outcome.problem);
    // Success is judged by the problem text, not by what write returns, so a step that fails there
    // has to leave a message.
    outcome.usable = outcome.problem.isEmpty();
    if (summary)
        outcome.row = summary->row(position, path, entiy, outcome.problem);
    return outcome;
}

BatchJob::Limits BatchJob::limits(int position) const
{
    const ParseEntiy entiy = ParseTools::parseFile(inputs.at(position).path);
    Limits limits;
    // An invalid file stops the test before matrixLimits runs; lowest and highest then stay 0 and
    // mean nothing unless usable is set.
    limits.usable =
        entiy.isValid() && matrixLimits(entiy.tempData, entiy.tempWidth, entiy.tempHeight,
                                        limits.lowest, limits.highest);
    return limits;
}

bool BatchJob::isComplete(const QString &input, const QStringList &outputs) const
{
    const QFileInfo source(input);
    if (!source.isFile())
        return false;
    const QDateTime changed = source.lastModified();
    for (const QString &output : outputs) {
        const QFileInfo info(output);
        // The output must be strictly newer. With equal times, as on a file system with coarse
        // time stamps, the order of the two writes is unknown and the input is done again.
        if (!info.isFile() || !(info.lastModified() > changed))
            return false;
    }
    return true;
}

bool BatchJob::write(const ParseEntiy &entiy, const QStringList &outputs, QString &problem) const
{
    TemperatureRange range;
    const QImage picture = render.render(entiy, range, problem);
    if (picture.isNull())
        return false;
    // A stem such as "north/a" puts the outputs in a subfolder that may not exist yet. mkpath also
    // succeeds when it is already there.
    const QString folder = QFileInfo(outputs.first()).absolutePath();
    if (!QDir().mkpath(folder)) {
        problem = QStringLiteral("cannot create folder '%1'").arg(folder);
        return false;
    }
    if (!writePng(outputs.first(), picture, problem))
        return false;
    // The picture is already in place if the matrix fails. When no matrix file exists after that,
    // isComplete stays false and a later run tries again.
    if (outputs.size() > 1 &&
        !writeMatrix(outputs.at(1), RawMatrix(entiy), render.unit(), &problem))
        return false;
    return true;
}
