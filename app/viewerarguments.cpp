/*
 * Turns the raw argument list into a Result that either lets the viewer run, perhaps with a file,
 * or tells the caller to print text and exit with a code. Nothing is printed and the process is
 * not ended here. The checks run in a fixed order: unknown or malformed options, help, version,
 * number of files, then whether the file exists.
 */
#include "viewerarguments.h"

#include "languagechoice.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString Program = QStringLiteral("calidra");

// Options that QApplication takes for itself (and removes before the program
// sees its arguments); accepted here so that they still reach it.
const char *const QtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme",   "plugin",       "display",     "geometry",
    "style",    "stylesheet",         "qwindowgeometry", "qwindowtitle", "qwindowicon", "session"};
const char *const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString pick(int language, const char *chinese, const char *english)
{
    // The literals are UTF-8 in the source, so they are decoded as such whatever the locale.
    return QString::fromUtf8(language == LanguageChoice::English ? english : chinese);
}

// The one way to an Exit result; a Result left at its defaults means Run with code 0.
ViewerArguments::Result exitWith(int code, const QString &output, const QString &error)
{
    ViewerArguments::Result result;
    result.outcome = ViewerArguments::Outcome::Exit;
    result.exitCode = code;
    result.output = output;
    result.error = error;
    return result;
}

} // namespace

ViewerArguments::Result ViewerArguments::parse(const QStringList &arguments, int language)
{
    QCommandLineParser parser;
    // "-platform xcb" is one option, as QApplication reads it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        pick(language, "IR Calidra：辐射热像 JPEG 的查看与测温工具。",
             "IR Calidra: viewer and measurement tool for radiometric thermal JPEGs."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  pick(language, "显示此帮助。", "Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     pick(language, "显示版本。", "Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    // The value name makes an option take the next argument. With "-platform xcb a.jpg", xcb
    // belongs to platform and a.jpg is the only FILE; as a plain flag, platform would leave two
    // positional arguments and end in UsageError.
    for (const char *name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Without a value name the argument after the flag stays positional, so "-reverse a.jpg" still
    // opens a.jpg.
    for (const char *name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString tryHelp =
        pick(language, "用 'calidra --help' 查看用法。", "Try 'calidra --help'.");
    // The parser takes the first entry for the program name and skips it, so an empty list gets
    // one.
    const QStringList args = arguments.isEmpty() ? QStringList(Program) : arguments;
    // parse() reports a failure by returning false, where process() would end the program itself.
    // As this comes first, "--help --bogus" is a usage error.
    if (!parser.parse(args)) {
        return exitWith(UsageError, QString(),
                        Program + QStringLiteral(": ") + parser.errorText() + QLatin1Char(' ') +
                            tryHelp + QLatin1Char('\n'));
    }
    // Tested before the version and the files, so help wins when both options are given and a
    // wrong FILE does not matter.
    if (parser.isSet(help)) {
        // Written here: QCommandLineParser's own help needs an application object.
        const QString text = pick(language, "用法：%1 [选项] [FILE]\n\n%2\n\n选项：\n",
                                  "Usage: %1 [options] [FILE]\n\n%2\n\nOptions:\n")
                                 .arg(Program, parser.applicationDescription()) +
                             QStringLiteral("  -h, --help     %1\n  -v, --version  %2\n\n")
                                 .arg(help.description(), version.description()) +
                             pick(language, "参数：\n", "Arguments:\n") +
                             QStringLiteral("  FILE           %1\n")
                                 .arg(pick(language, "要打开的热像文件（可选）。",
                                           "A radiometric JPEG to open (optional)."));
        return exitWith(Ok, text, QString());
    }
    if (parser.isSet(version))
        return exitWith(
            Ok, Program + QLatin1Char(' ') + QStringLiteral(CALIDRA_VERSION) + QLatin1Char('\n'),
            QString());

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return exitWith(UsageError, QString(),
                        Program + QStringLiteral(": ") +
                            pick(language, "只能打开一个文件。", "only one FILE may be given.") +
                            QLatin1Char(' ') + tryHelp + QLatin1Char('\n'));
    }
    Result result;
    // No FILE is a normal start: the default Result says Run with an empty path.
    if (files.isEmpty())
        return result;
    const QFileInfo file(files.first());
    // isFile() is false for a folder as well as for a missing path, so both end with Unusable.
    if (!file.isFile()) {
        return exitWith(
            Unusable, QString(),
            Program + QStringLiteral(": ") +
                pick(language, "没有这个文件：%1", "no such file: %1").arg(files.first()) +
                QLatin1Char('\n'));
    }
    // Made absolute here, so the path no longer depends on the working directory.
    result.file = file.absoluteFilePath();
    return result;
}
