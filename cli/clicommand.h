#ifndef CLICOMMAND_H
#define CLICOMMAND_H

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

// One command of calidra-cli: its own options, its own --help, and the
// common error style (one line on stderr naming the command, exit status 2
// for a usage error).
class CliCommand
{
public:
    enum Status { Ok = 0, Unusable = 1, UsageError = 2 };

    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    // The synopsis after "calidra-cli NAME ".
    virtual QString synopsis() const = 0;
    virtual QString description() const = 0;

    // args are the command's own arguments, without "calidra-cli NAME".
    int run(const QStringList &args, QTextStream &out, QTextStream &err);

    QString usageLine() const;
    QString helpText() const;

protected:
    virtual void addOptions(QCommandLineParser &parser) const = 0;
    virtual int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) = 0;

    // "calidra-cli NAME: message" on one line.
    int fail(QTextStream &err, int status, const QString &message) const;
    // The same, followed by the usage line, for status 2.
    int usageError(QTextStream &err, const QString &message) const;

    // For commands that read exactly one file.
    static void addFileArgument(QCommandLineParser &parser);
    // The one FILE given; empty, with the reason in problem, when there is
    // none or more than one.
    static QString oneFile(const QCommandLineParser &parser, QString &problem);

private:
    void setUp(QCommandLineParser &parser) const;
};

#endif // CLICOMMAND_H
