#include "clicommand.h"

int CliCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    setUp(parser);
    // The parser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("calidra-cli")} + args)) {
        QString message = parser.errorText();
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        return usageError(err, message);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << helpText();
        return Ok;
    }
    return execute(parser, out, err);
}

void CliCommand::setUp(QCommandLineParser &parser) const
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help.")));
    // Accepted after the command too; the tool as a whole acts on it.
    parser.addOption(QCommandLineOption(QStringLiteral("verbose"),
                                        QStringLiteral("Also print the reader's log lines.")));
    addOptions(parser);
}

QString CliCommand::usageLine() const
{
    return QStringLiteral("usage: calidra-cli %1 %2").arg(name(), synopsis());
}

QString CliCommand::helpText() const
{
    QCommandLineParser parser;
    setUp(parser);
    // The parser's own first line names the program only; ours names the command.
    QString options = parser.helpText();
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
    return fail(err, UsageError, message + QStringLiteral("; ") + usageLine());
}
