#include "clitool.h"

#include "imagebudget.h"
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

// The picture budget given on the command line holds for one run only, so that
// in-process callers get their previous setting back.
class BudgetScope
{
public:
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

private:
    int previous;
    bool active;
};

constexpr char BudgetOption[] = "--max-image-mb";

// Takes "--max-image-mb N" or "--max-image-mb=N" out of args. Returns false for
// a missing or bad value; mib stays -1 when the option is absent.
bool takeBudget(QStringList &args, int &mib)
{
    mib = -1;
    const QString option = QLatin1String(BudgetOption);
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (args.at(i) == option) {
            if (i + 1 >= args.size())
                return false;
            value = args.at(i + 1);
            args.erase(args.begin() + i, args.begin() + i + 2);
        } else if (args.at(i).startsWith(option + QLatin1Char('='))) {
            value = args.at(i).mid(option.size() + 1);
            args.removeAt(i);
        } else {
            continue;
        }
        return ImageBudget::parseMiB(value, mib);
    }
    return true;
}

} // namespace

QString CliTool::usage()
{
    return QStringLiteral(
               "usage: calidra-cli [--verbose] [--max-image-mb N] COMMAND ...\n"
               "  info FILE...                       print what a radiometric JPEG holds, as JSON\n"
               "  sample -o FILE [--no-photo] [--seed N]\n"
               "                                     write a synthetic radiometric JPEG\n"
               "  render FILE -o OUT.png [--palette N] [--fuse R] [--thermal-only]\n"
               "                                     write the rendered picture as PNG\n"
               "  --max-image-mb N                   largest decoded picture in MiB (default %1, "
               "0: no\n"
               "                                     limit; also CALIDRA_MAX_IMAGE_MB)\n"
               "  --help, --version\n")
        .arg(ImageBudget::DefaultMiB);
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
    int budgetMiB = -1;
    if (!takeBudget(rest, budgetMiB)) {
        err << "calidra-cli: " << BudgetOption << " needs a whole number of MiB from 0 to "
            << ImageBudget::MaxMiB << "\n";
        return UsageError;
    }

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
    const BudgetScope budgetScope(budgetMiB);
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
