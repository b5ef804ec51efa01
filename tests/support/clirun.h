#ifndef CLIRUN_H
#define CLIRUN_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// calidra-cli (the program named by CALIDRA_CLI, which ctest sets) run as a
// separate process, as a script would run it.
class CliRun
{
public:
    static constexpr int DefaultTimeoutMs = 60000;

    static CliRun run(const QStringList &args, int timeoutMs = DefaultTimeoutMs);

    // -1 when the program did not finish by itself in time.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

#endif // CLIRUN_H
