#include "samplegenerator.h"
#include "widget.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

// The real viewer in a real X server, driven like a user would.
class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheWindowAndClosesWithItsOwnButton();
    void looksLikeTheReferenceBuild();
    void cleanupTestCase();

private:
    void startViewer(QProcess &app, const QString &program, QPoint &origin, QImage &shot);
    static void stopViewer(QProcess &app);
    // Stops a viewer however its test leaves.
    struct ViewerStop
    {
        QProcess &p;
        ~ViewerStop() { stopViewer(p); }
    };
    QImage settledWindow(const QPoint &origin) const;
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

    // 96 dpi, as desktops announce it: without that, Qt 5 sizes fonts from the
    // screen's physical size and Qt 6 from 96 dpi. Xvfb picks a free display
    // itself and writes its number once it accepts connections; a socket
    // file alone can be a dead server's. Without -noreset the server resets
    // each time its last client leaves, and a viewer started in that moment
    // finds no display.
    xserver.start(tool("Xvfb"), {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-dpi", "96",
                                 "-nolisten", "tcp", "-noreset"});
    QVERIFY(xserver.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(xserver.canReadLine() || xserver.state() == QProcess::NotRunning,
                             30000);
    const QString number = QString::fromLatin1(xserver.readLine()).trimmed();
    QVERIFY2(!number.isEmpty(), qPrintable("Xvfb did not start: " +
                                           QString::fromLocal8Bit(xserver.readAllStandardError())));
    display = QStringLiteral(":") + number;
}

// Starts the viewer on the sample under the test's X server and waits until
// its window shows the title bar, the panel and the picture; the window's
// place on the screen goes to origin, a screenshot to shot.
void TestEndToEnd::startViewer(QProcess &app, const QString &program, QPoint &origin, QImage &shot)
{
    const QString sample = dir.filePath("sample.jpg");
    if (!QFile::exists(sample)) {
        QFile f(sample);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SampleGenerator::generate(1, true));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("HOME", dir.path());
    env.remove("QT_QPA_PLATFORM");
    app.setProcessEnvironment(env);
    app.setWorkingDirectory(dir.path());

    // Generous: on a loaded machine a cold start of the viewer takes its time.
    constexpr int WindowTimeoutMs = 60000;
    // A viewer that could not reach the display is started once more: that
    // says something of the test's X server, not of the viewer.
    constexpr int Starts = 2;
    QString id;
    QString said;
    for (int attempt = 0; attempt < Starts && id.isEmpty(); ++attempt) {
        if (attempt > 0)
            QTest::qWait(1000);
        // Opened by argument, as the desktop hands a file over.
        app.start(program, {sample});
        QVERIFY2(app.waitForStarted(), qPrintable(program));
        QTRY_VERIFY_WITH_TIMEOUT(
            !(id = run("xdotool", {"search", "--name", "^IR Calidra$"}).section('\n', 0, 0))
                    .isEmpty() ||
                app.state() == QProcess::NotRunning,
            WindowTimeoutMs);
        said = QString::fromLocal8Bit(app.readAllStandardError());
        if (!said.contains("could not connect to display"))
            break;
    }
    QVERIFY2(!id.isEmpty(),
             qPrintable(program + " showed no window; it wrote: " + said + "\nThe X server is " +
                        (xserver.state() == QProcess::Running ? "running" : "gone") +
                        "; it wrote: " + QString::fromLocal8Bit(xserver.readAllStandardError())));
    QMap<QString, int> geometry;
    for (const QString &line : run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n'))
        geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    QCOMPARE(geometry["WIDTH"], 1280);
    QCOMPARE(geometry["HEIGHT"], 800);
    origin = QPoint(geometry["X"], geometry["Y"]);

    // Not a blank frame: title bar, blue open button, grey panel, and the picture.
    auto near = [](QRgb c, int r, int g, int b) {
        return qAbs(qRed(c) - r) < 12 && qAbs(qGreen(c) - g) < 12 && qAbs(qBlue(c) - b) < 12;
    };
    auto loaded = [&] {
        shot = screenshot();
        const QPoint canvasCentre = origin + QPoint(450, 65 + 50 + 340);
        return near(shot.pixel(origin + QPoint(300, 10)), 8, 9, 12) &&
               near(shot.pixel(origin + QPoint(1265, 65 + 400)), 0x40, 0x41, 0x42) &&
               near(shot.pixel(origin + QPoint(14, 65 + 25)), 0x00, 0x99, 0xFF) &&
               !near(shot.pixel(canvasCentre), 8, 9, 12);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(loaded(), "the window never showed its title bar, panel and picture",
                              WindowTimeoutMs);
}

void TestEndToEnd::stopViewer(QProcess &app)
{
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished(5000);
    }
}

void TestEndToEnd::showsTheWindowAndClosesWithItsOwnButton()
{
    QProcess app;
    const ViewerStop stop{app};
    QPoint origin;
    QImage shot;
    startViewer(app, qEnvironmentVariable("CALIDRA_APP"), origin, shot);
    if (QTest::currentTestFailed())
        return;
    if (!qEnvironmentVariableIsEmpty("CALIDRA_SCREENSHOT"))
        shot.copy(QRect(origin, QSize(1280, 800))).save(qEnvironmentVariable("CALIDRA_SCREENSHOT"));

    // Ctrl+O brings up the open dialog, Escape closes it again.
    const QString id = run("xdotool", {"search", "--name", "^IR Calidra$"}).section('\n', 0, 0);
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

// The window once two screenshots in a row agree, so that no paint is still
// on its way.
QImage TestEndToEnd::settledWindow(const QPoint &origin) const
{
    const QRect window(origin, QSize(1280, 800));
    QImage last = screenshot().copy(window);
    for (int attempt = 0; attempt < 10; ++attempt) {
        QTest::qWait(250);
        const QImage next = screenshot().copy(window);
        if (next == last)
            return next;
        last = next;
    }
    return last;
}

// The viewer built with the other Qt (the Qt 5 build, when this one is built
// with Qt 6) must show the same window for the same file. Qt 5 and Qt 6 draw
// the glyphs of a text differently (hinting and antialiasing of their
// edges), so text may differ, and nothing else: at most TextEdgePixels
// pixels may differ at all (the sample's texts make some 7300), and each of
// them must find a pixel of its colour, within EdgeTolerance per channel, at
// most one pixel away in the other screenshot. A box, picture or line that
// moved by a pixel fails the first, anything else the second.
void TestEndToEnd::looksLikeTheReferenceBuild()
{
    const QString reference = qEnvironmentVariable("CALIDRA_REFERENCE_APP");
    if (reference.isEmpty())
        QSKIP(
            "CALIDRA_REFERENCE_APP is not set: no viewer built with the other Qt to compare with");
    QVERIFY2(QFile::exists(reference), qPrintable(reference));

    const QString programs[] = {qEnvironmentVariable("CALIDRA_APP"), reference};
    QImage windows[2];
    for (int i = 0; i < 2; ++i) {
        QProcess app;
        const ViewerStop stop{app};
        QPoint origin;
        QImage shot;
        startViewer(app, programs[i], origin, shot);
        if (QTest::currentTestFailed())
            return;
        windows[i] = settledWindow(origin);
    }

    constexpr int TextEdgePixels = 10000;
    constexpr int EdgeTolerance = 96;
    const auto difference = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))});
    };
    const auto foundNear = [&](const QImage &in, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (in.valid(x + dx, y + dy) &&
                    difference(in.pixel(x + dx, y + dy), colour) <= EdgeTolerance)
                    return true;
        return false;
    };
    int off = 0;
    int unmatched = 0;
    int worst = 0;
    QRect where;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const QRgb a = windows[0].pixel(x, y);
            const QRgb b = windows[1].pixel(x, y);
            const int d = difference(a, b);
            if (d == 0)
                continue;
            ++off;
            worst = std::max(worst, d);
            where |= QRect(x, y, 1, 1);
            if (!foundNear(windows[1], x, y, a) || !foundNear(windows[0], x, y, b))
                ++unmatched;
        }
    }
    const QString summary =
        QStringLiteral("%1 pixels differ, by up to %2, within (%3, %4) %5 x %6; %7 unmatched")
            .arg(off)
            .arg(worst)
            .arg(where.x())
            .arg(where.y())
            .arg(where.width())
            .arg(where.height())
            .arg(unmatched);
    qInfo("%s", qPrintable(summary));
    if (!qEnvironmentVariableIsEmpty("CALIDRA_COMPARE_DIR")) {
        const QDir keep(qEnvironmentVariable("CALIDRA_COMPARE_DIR"));
        windows[0].save(keep.filePath("window.png"));
        windows[1].save(keep.filePath("reference.png"));
    }
    QVERIFY2(off <= TextEdgePixels && unmatched == 0, qPrintable(summary));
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
