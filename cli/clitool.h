#ifndef CLITOOL_H
#define CLITOOL_H

#include <QStringList>
#include <QTextStream>

// calidra-cli: dispatches a command line to its command.
// Exit status: 0 success, 1 a file was not usable, 2 usage error.
class CliTool
{
public:
    enum Status { Ok = 0, Unusable = 1, UsageError = 2 };

    // args[0] is the program name, as in QCoreApplication::arguments().
    static int run(const QStringList &args);
    static int run(const QStringList &args, QTextStream &out, QTextStream &err);

    static QString usage();
};

#endif // CLITOOL_H
