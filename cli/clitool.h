#ifndef CLITOOL_H
#define CLITOOL_H

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <memory>

// calidra-cli: the options common to every command, then the command itself.
// Exit status: 0 success, 1 a file was not usable, 2 usage error.
class CliTool
{
public:
    // args[0] is the program name, as in QCoreApplication::arguments().
    static int run(const QStringList &args);
    static int run(const QStringList &args, QTextStream &out, QTextStream &err);

    static QString usage();

    // The application object for these arguments: a QGuiApplication on the
    // offscreen platform when the command writes text into a picture (fonts
    // need one), else a QCoreApplication, so that no display is ever needed.
    static std::unique_ptr<QCoreApplication> application(int &argc, char **argv);
};

#endif // CLITOOL_H
