#include "samplegenerator.h"
#include "widget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The real viewer in a real X server, driven like a user would.
class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheWindowAndClosesWithItsOwnButton();
    void cleanupTestCase();

private:
    QString tool(const QString &name) const;
    QString run(const QString &program, const QStringList &args) const;
    QImage screenshot() const;

    QTemporaryDir dir;
    QString display;
    QProcess xserver;
};

QString TestEndToEnd::tool(const QString &name) const
{
    return QStandardPaths::findExecutable(name);
}

QString TestEndToEnd::run(const QString &program, const QStringList &args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(tool(program), args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QImage TestEndToEnd::screenshot() const
{
    const QString path = dir.filePath("screen.png");
    run("import", {"-window", "root", path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void TestEndToEnd::initTestCase()
{
    for (const char *name : {"Xvfb", "xdotool", "import"})
        if (tool(name).isEmpty())
            QSKIP(qPrintable(QString("%1 is not installed").arg(name)));
    QVERIFY(QFile::exists(qEnvironmentVariable("CALIDRA_APP")));

    for (int n = 90; n < 200 && display.isEmpty(); ++n)
        if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
            display = QString(":%1").arg(n);
    QVERIFY(!display.isEmpty());
    xserver.start(tool("Xvfb"), {display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    QVERIFY(xserver.waitForStarted());
    const QString socket = QString("/tmp/.X11-unix/X%1").arg(display.mid(1));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
}

void TestEndToEnd::showsTheWindowAndClosesWithItsOwnButton()
{
    const QString sample = dir.filePath("sample.jpg");
    QFile f(sample);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SampleGenerator::generate(1, true));
    f.close();

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("HOME", dir.path());
    env.remove("QT_QPA_PLATFORM");
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(dir.path());
    // Opened by argument, as the desktop hands a file over.
    app.start(qEnvironmentVariable("CALIDRA_APP"), {sample});
    QVERIFY(app.waitForStarted());
    struct Stop
    {
        QProcess &p;
        ~Stop()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    } stop{app};

    QString id;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(id = run("xdotool", {"search", "--name", "^IR Calidra$"}).section('\n', 0, 0)).isEmpty(),
        15000);
    QMap<QString, int> geometry;
    for (const QString &line : run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n'))
        geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    QCOMPARE(geometry["WIDTH"], 1280);
    QCOMPARE(geometry["HEIGHT"], 800);
    const QPoint origin(geometry["X"], geometry["Y"]);

    // Not a blank frame: title bar, blue open button, grey panel, and the picture.
    auto near = [](QRgb c, int r, int g, int b) {
        return qAbs(qRed(c) - r) < 12 && qAbs(qGreen(c) - g) < 12 && qAbs(qBlue(c) - b) < 12;
    };
    QImage shot;
    auto loaded = [&] {
        shot = screenshot();
        const QPoint canvasCentre = origin + QPoint(450, 65 + 50 + 340);
        return near(shot.pixel(origin + QPoint(300, 10)), 8, 9, 12) &&
               near(shot.pixel(origin + QPoint(1265, 65 + 400)), 0x40, 0x41, 0x42) &&
               near(shot.pixel(origin + QPoint(14, 65 + 25)), 0x00, 0x99, 0xFF) &&
               !near(shot.pixel(canvasCentre), 8, 9, 12);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(loaded(), "the window never showed its title bar, panel and picture",
                              30000);
    if (!qEnvironmentVariableIsEmpty("CALIDRA_SCREENSHOT"))
        shot.copy(QRect(origin, QSize(1280, 800))).save(qEnvironmentVariable("CALIDRA_SCREENSHOT"));

    // Ctrl+O brings up the open dialog, Escape closes it again.
    const QString dialogName = QStringLiteral("^(Open file|打开文件)$");
    QString dialog;
    for (int attempt = 0; attempt < 10 && dialog.isEmpty(); ++attempt) {
        run("xdotool", {"mousemove", "--sync", QString::number(origin.x() + 450),
                        QString::number(origin.y() + 400)});
        run("xdotool", {"windowfocus", "--sync", id});
        run("xdotool", {"key", "ctrl+o"});
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = run("xdotool", {"search", "--name", dialogName}).section('\n', 0, 0);
                return !dialog.isEmpty();
            },
            3000);
        Q_UNUSED(shown)
    }
    QVERIFY2(!dialog.isEmpty(), "Ctrl+O showed no open dialog");
    if (!qEnvironmentVariableIsEmpty("CALIDRA_SCREENSHOT"))
        screenshot().save(qEnvironmentVariable("CALIDRA_SCREENSHOT") + ".dialog.png");
    run("xdotool", {"windowfocus", "--sync", dialog});
    run("xdotool", {"key", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(run("xdotool", {"search", "--name", dialogName}).isEmpty(), 10000);

    // Where the close button sits, from the same form laid out here.
    QPoint close;
    {
        Widget layout;
        layout.show();
        auto *button = layout.findChild<QPushButton *>("title_bar_close");
        QVERIFY(button);
        close = button->mapTo(&layout, button->rect().center());
    }
    // A click that lands while the viewer is still busy is repeated, as a user would.
    const QPoint click = origin + close;
    for (int attempt = 0; attempt < 10 && app.state() != QProcess::NotRunning; ++attempt) {
        run("xdotool", {"mousemove", "--sync", QString::number(click.x()),
                        QString::number(click.y()), "click", "1"});
        app.waitForFinished(3000);
    }
    QVERIFY2(app.state() == QProcess::NotRunning, "the viewer did not close");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
}

void TestEndToEnd::cleanupTestCase()
{
    if (xserver.state() != QProcess::NotRunning) {
        xserver.terminate();
        xserver.waitForFinished(5000);
    }
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
