#include "widget.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("calidra"));
    int result = 0;
    {
        Widget window;
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/calidra.png")));
        window.show();
        // A file handed over by the desktop opens as if chosen in the dialog.
        const QString file = app.arguments().value(1);
        if (!file.isEmpty())
            window.openPath(QFileInfo(file).absoluteFilePath());
        result = app.exec();
    }
    return result;
}
