#ifndef CLITOOL_H
#define CLITOOL_H

#include <QStringList>
#include <QTextStream>

// calidra-cli: the options common to every command, then the command itself.
// Exit status: 0 success, 1 a file was not usable, 2 usage error.
class CliTool
{
public:
    // args[0] is the program name, as in QCoreApplication::arguments().
    static int run(const QStringList &args);
    static int run(const QStringList &args, QTextStream &out, QTextStream &err);

    static QString usage();
};

#endif // CLITOOL_H
