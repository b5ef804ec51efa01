/*
 * Splits a command line into the options before the command, the command's name and the rest, and
 * passes the rest to the matching command. Options found before the name are turned back into
 * arguments for the command, whose own parser then acts on them. Help, version and errors in this
 * first part are answered here. Whichever branch is taken, control comes to one end, where both
 * streams are flushed and the status returned.
 */
#include "clitool.h"

#include "batchcommand.h"
#include "exportcommand.h"
#include "imagebudget.h"
#include "infocommand.h"
#include "measurecommand.h"
#include "rendercommand.h"
#include "samplecommand.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Passes on only what stops the program; the platform's start-up warnings (no
// runtime folder on a server, say) say nothing about the user's files.
void startUpHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Every command, in the order the usage lists them.
std::vector<std::unique_ptr<CliCommand>> commands()
{
    // Both usage and run call this, so a command added here is listed and can be run at once. Each
    // call makes new objects, owned by the returned vector.
    std::vector<std::unique_ptr<CliCommand>> all;
    all.push_back(std::make_unique<InfoCommand>());
    all.push_back(std::make_unique<SampleCommand>());
    all.push_back(std::make_unique<RenderCommand>());
    all.push_back(std::make_unique<MeasureCommand>());
    all.push_back(std::make_unique<ExportCommand>());
    all.push_back(std::make_unique<BatchCommand>());
    return all;
}

} // namespace

QString CliTool::usage()
{
    QString text =
        QStringLiteral("usage: calidra-cli [--verbose] [--max-image-mb N] COMMAND ...\n");
    for (const auto &command : commands())
        text += QStringLiteral("  %1 %2\n").arg(command->name(), command->synopsis());
    text +=
        QStringLiteral("  --verbose                          also print the reader's log lines\n"
                       "  --max-image-mb N                   largest decoded picture in MiB "
                       "(default %1,\n"
                       "                                     0: no limit; also "
                       "CALIDRA_MAX_IMAGE_MB)\n")
            .arg(ImageBudget::DefaultMiB);
    text += QStringLiteral("  --help, --version\n"
                           "'calidra-cli COMMAND --help' describes a command and its options.\n");
    return text;
}

// Qt keeps a reference to argc and uses argv for as long as the application object lives, so the
// caller's variables must outlive what is returned.
std::unique_ptr<QCoreApplication> CliTool::application(int &argc, char **argv)
{
    bool drawsText = false;
    // Looks at the raw arguments because the kind of application must be settled before anything
    // is parsed. Both spellings count, as the parsers accept long options with one dash. A match
    // that is really another option's value merely costs the larger application object.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        drawsText = drawsText || arg == "--legend" || arg == "-legend";
    }
    if (!drawsText)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Nothing is ever shown, and a platform set for a desktop would fail
    // on a server without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is swapped just for the constructor, so that messages after start-up go where
    // they went before.
    const QtMessageHandler previous = qInstallMessageHandler(startUpHandler);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

int CliTool::run(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, out, err);
}

int CliTool::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    // In "--verbose render --unit k a.jpg" only --verbose is parsed here; "render" and what
    // follows, "--unit" included, come back as positional arguments.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Everything from the command on belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show the commands."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version."));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Also print the reader's log lines."));
    const QCommandLineOption budget(
        QStringLiteral("max-image-mb"),
        QStringLiteral("Largest decoded picture in MiB (default %1, 0: no limit; also "
                       "CALIDRA_MAX_IMAGE_MB).")
            .arg(ImageBudget::DefaultMiB),
        QStringLiteral("N"));
    parser.addOptions({help, version, verbose, budget});
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("The command."));

    // Assumes failure: the branches that report an error just write their message, and those that
    // succeed set the status.
    int status = CliCommand::UsageError;
    // The parser skips the first element as the program name. An empty list gets one, and so ends
    // in the "no command given" branch.
    if (!parser.parse(args.isEmpty() ? QStringList{QStringLiteral("calidra-cli")} : args)) {
        err << "calidra-cli: " << parser.errorText() << " Try 'calidra-cli --help'.\n";
    } else if (parser.isSet(help)) {
        out << usage();
        status = CliCommand::Ok;
    } else if (parser.isSet(version)) {
        out << "calidra-cli " << CALIDRA_VERSION << "\n";
        status = CliCommand::Ok;
    } else if (parser.positionalArguments().isEmpty()) {
        err << "calidra-cli: no command given; try 'calidra-cli --help'\n";
    } else {
        QStringList rest = parser.positionalArguments();
        const QString name = rest.takeFirst();
        // Has to stay in a variable: found points into it, and the command it owns must live until
        // its run is over.
        const auto all = commands();
        // The name must match exactly, letter case included.
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const auto &c) { return c->name() == name; });
        if (found == all.end()) {
            err << "calidra-cli: unknown command '" << name << "'; try 'calidra-cli --help'\n";
        } else {
            // Options given before the command hold for it, as if given after it;
            // its own come later and so win.
            QStringList common;
            if (parser.isSet(verbose))
                common << QStringLiteral("--verbose");
            // The value is passed on unchecked; the command's run checks it, so the error carries
            // the command's name and usage line.
            if (parser.isSet(budget))
                common << QStringLiteral("--max-image-mb") << parser.value(budget);
            // "--max-image-mb 100 render --max-image-mb 200 a.jpg" reaches the command as both
            // options in that order, and the parser's value() returns the last one, 200.
            status = (*found)->run(common + rest, out, err);
        }
    }
    // The streams buffer, and the caller may own them, so the text is pushed out before the status
    // is returned.
    out.flush();
    err.flush();
    return status;
}
