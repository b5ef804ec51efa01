/*
 * Gives the commands a shared way to run: parse the common and own options, answer --help, check
 * the picture budget, then call the command's execute. Two scope objects change the message
 * handler and the budget around that call and put them back when it returns. Both settings lie
 * outside the command object, so runs that overlap in one process would disturb each other.
 */
#include "clicommand.h"

#include "imagebudget.h"

#include <QtGlobal>
#include <cstdio>

namespace {

// Keeps the reader's debug lines off the terminal unless --verbose asks for them.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Silences debug and info messages for its lifetime. In a verbose run it installs nothing, so the
// caller's handler stays in charge.
class HandlerScope
{
public:
    explicit HandlerScope(bool verbose)
        : previous(verbose ? nullptr : qInstallMessageHandler(quietHandler)), active(!verbose)
    {
    }
    ~HandlerScope()
    {
        if (active)
            qInstallMessageHandler(previous);
    }
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;

private:
    QtMessageHandler previous;
    // Needed beside previous: in a verbose run previous is null, and installing that would replace
    // the caller's handler with Qt's default.
    bool active;
};

// The picture budget given on the command line holds for one run only, so that
// in-process callers get their previous setting back.
class BudgetScope
{
public:
    // A negative mib means that the option was not given. Zero is a real value, no limit, so the
    // test has to be >= 0. The old setting is read before the body changes it.
    explicit BudgetScope(int mib) : previous(ImageBudget::overriddenMiB()), active(mib >= 0)
    {
        if (active)
            ImageBudget::setMiB(mib);
    }
    ~BudgetScope()
    {
        if (active)
            ImageBudget::setMiB(previous);
    }
    BudgetScope(const BudgetScope &) = delete;
    BudgetScope &operator=(const BudgetScope &) = delete;

private:
    int previous;
    bool active;
};

const QString BudgetOption = QStringLiteral("max-image-mb");

} // namespace

int CliCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    setUp(parser);
    // The parser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("calidra-cli")} + args)) {
        QString message = parser.errorText();
        // Qt's error texts end in a full stop, which would look wrong before the "; usage: ..."
        // that usageError appends.
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        return usageError(err, message);
    }
    // Help is answered before the budget is checked, so --help works even beside a bad
    // --max-image-mb value.
    if (parser.isSet(QStringLiteral("help"))) {
        out << helpText();
        return Ok;
    }
    // Stays -1 when the option is absent, which tells BudgetScope to leave the setting alone.
    int budget = -1;
    if (parser.isSet(BudgetOption) && !ImageBudget::parseMiB(parser.value(BudgetOption), budget)) {
        return usageError(err, QStringLiteral("--max-image-mb needs a whole number of MiB from 0 "
                                              "to %1")
                                   .arg(ImageBudget::MaxMiB));
    }
    // Both scopes need a name: an unnamed temporary would be destroyed at the end of its own
    // statement, before execute runs.
    const BudgetScope budgetScope(budget);
    const HandlerScope logScope(parser.isSet(QStringLiteral("verbose")));
    return execute(parser, out, err);
}

void CliCommand::setUp(QCommandLineParser &parser) const
{
    // Makes "-unit" mean the same as "--unit" instead of a cluster of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help.")));
    // Accepted before the command too.
    parser.addOption(QCommandLineOption(QStringLiteral("verbose"),
                                        QStringLiteral("Also print the reader's log lines.")));
    parser.addOption(
        QCommandLineOption(BudgetOption,
                           QStringLiteral("Largest decoded picture in MiB (default %1, 0: no "
                                          "limit; also CALIDRA_MAX_IMAGE_MB).")
                               .arg(ImageBudget::DefaultMiB),
                           QStringLiteral("N")));
    // The common names are taken by now; the parser refuses an option that reuses one of them, so
    // a command must choose others.
    addOptions(parser);
}

QString CliCommand::usageLine() const
{
    return QStringLiteral("usage: calidra-cli %1 %2").arg(name(), synopsis());
}

QString CliCommand::helpText() const
{
    // A parser of its own lets the help be produced without a run, from the same setUp that run
    // uses, so the two cannot list different options.
    QCommandLineParser parser;
    setUp(parser);
    // The parser's own first line names the program only; ours names the command.
    QString options = parser.helpText();
    // Cuts off everything up to the first line break. If there were none, indexOf would give -1
    // and the whole text would be kept.
    options = options.mid(options.indexOf(QLatin1Char('\n')) + 1).trimmed();
    return usageLine() + QStringLiteral("\n\n") + description() + QStringLiteral("\n\n") + options +
           QLatin1Char('\n');
}

int CliCommand::fail(QTextStream &err, int status, const QString &message) const
{
    err << "calidra-cli " << name() << ": " << message << "\n";
    return status;
}

int CliCommand::usageError(QTextStream &err, const QString &message) const
{
    // Gives, for example, "calidra-cli export: missing FILE; usage: calidra-cli export ...", all
    // on one line.
    return fail(err, UsageError, message + QStringLiteral("; ") + usageLine());
}

void CliCommand::addFileArgument(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A radiometric JPEG."));
}

QString CliCommand::oneFile(const QCommandLineParser &parser, QString &problem)
{
    const QStringList files = parser.positionalArguments();
    if (files.size() == 1)
        return files.first();
    problem = files.isEmpty() ? QStringLiteral("missing FILE")
                              : QStringLiteral("only one FILE may be given");
    return QString();
}
