#ifndef BATCHCOMMAND_H
#define BATCHCOMMAND_H

#include "clicommand.h"

// calidra-cli batch INPUT... -o OUTDIR: a whole survey at once, on a bounded
// pool of workers, each input's picture (and optionally its matrix) written
// under OUTDIR, with a summary row per input.
class BatchCommand : public CliCommand
{
public:
    // A typing slip guard, far above any machine's cores.
    static constexpr int MaxJobs = 1024;

    QString name() const override { return QStringLiteral("batch"); }
    QString synopsis() const override
    {
        return QStringLiteral(
            "INPUT... -o OUTDIR [--palette N] [--fuse R] [--thermal-only] "
            "[--range LO:HI|auto|common] [--unit c|f|k] [--export csv|tif] [SHAPE...] "
            "[--summary FILE.csv] [--jobs N] [--shard K/N] [--force] [--quiet]");
    }
    QString description() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) override;
};

#endif // BATCHCOMMAND_H
