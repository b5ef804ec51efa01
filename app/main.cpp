#include "detachedthreads.h"
#include "languagechoice.h"
#include "memorytuning.h"
#include "temperaturefont.h"
#include "viewerarguments.h"
#include "widget.h"

#include <QApplication>
#include <QIcon>
#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    MemoryTuning::apply(MemoryTuning::Profile::Viewer);
    // As QApplication would, before any argument is decoded.
    std::setlocale(LC_ALL, "");
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Before the application object: help and version need no display.
    const ViewerArguments::Result args =
        ViewerArguments::parse(arguments, LanguageChoice::fromSettingsFile());
    if (args.outcome == ViewerArguments::Outcome::Exit) {
        std::fputs(args.output.toLocal8Bit().constData(), stdout);
        std::fputs(args.error.toLocal8Bit().constData(), stderr);
        return args.exitCode;
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("calidra"));
    TemperatureFont::applyToApplication();
    int result = 0;
    {
        Widget window;
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/calidra.png")));
        window.show();
        // A file handed over by the desktop opens as if chosen in the dialog.
        if (!args.file.isEmpty())
            window.openPath(args.file);
        result = app.exec();
    }
    // A file still being read is abandoned: the window and its settings are
    // gone, and the worker must not see the rest of the program torn down.
    if (!DetachedThreads::settle()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
