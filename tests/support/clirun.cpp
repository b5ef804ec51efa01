/*
 * Runs the program to its end and collects its exit code and both output streams.
 */
#include "clirun.h"

#include <QProcess>

CliRun CliRun::run(const QStringList &args, int timeoutMs)
{
    QProcess process;
    process.start(qEnvironmentVariable("CALIDRA_CLI"), args);
    CliRun result;
    // A timeout, failed start or crash keeps exitCode at -1 and both outputs empty.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
