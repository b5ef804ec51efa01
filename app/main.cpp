#include "widget.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/calidra.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("calidra"));
    int result = 0;
    {
        Widget window;
        window.show();
        // A file handed over by the desktop opens as if chosen in the dialog.
        const QString file = app.arguments().value(1);
        if (!file.isEmpty())
            window.openPath(QFileInfo(file).absoluteFilePath());
        result = app.exec();
    }
    return result;
}
