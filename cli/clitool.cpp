#include "clitool.h"

#include "infocommand.h"
#include "rendercommand.h"
#include "samplecommand.h"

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

private:
    QtMessageHandler previous;
    bool active;
};

} // namespace

QString CliTool::usage()
{
    return QStringLiteral(
        "usage: calidra-cli [--verbose] COMMAND ...\n"
        "  info FILE...                       print what a radiometric JPEG holds, as JSON\n"
        "  sample -o FILE [--no-photo] [--seed N]\n"
        "                                     write a synthetic radiometric JPEG\n"
        "  render FILE -o OUT.png [--palette N] [--fuse R] [--thermal-only]\n"
        "                                     write the rendered picture as PNG\n"
        "  --help, --version\n");
}

int CliTool::run(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, out, err);
}

int CliTool::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest = args.mid(1);
    const bool verbose = rest.removeAll(QStringLiteral("--verbose")) > 0;

    if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
        out << usage();
        return Ok;
    }
    if (rest.contains(QStringLiteral("--version"))) {
        out << "calidra-cli " << CALIDRA_VERSION << "\n";
        return Ok;
    }
    if (rest.isEmpty()) {
        err << "calidra-cli: no command given; try 'calidra-cli --help'\n";
        return UsageError;
    }

    const HandlerScope logScope(verbose);
    const QString command = rest.takeFirst();
    int status = UsageError;
    if (command == QLatin1String("info"))
        status = InfoCommand::run(rest, out, err);
    else if (command == QLatin1String("sample"))
        status = SampleCommand::run(rest, out, err);
    else if (command == QLatin1String("render"))
        status = RenderCommand::run(rest, out, err);
    else
        err << "calidra-cli: unknown command '" << command << "'; try 'calidra-cli --help'\n";
    out.flush();
    err.flush();
    return status;
}
