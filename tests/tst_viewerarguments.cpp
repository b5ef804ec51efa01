/*
 * Tests the command line at two levels. The parses table calls ViewerArguments::parse directly and
 * compares outcome, exit code, file and messages, while the other tests start the real program,
 * whose path comes from the CALIDRA_APP environment variable, and look at its exit code, output
 * and files. initTestCase must come first, as it creates the picture file that the later tests
 * name.
 */
#include "viewerarguments.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The viewer's command line: what it opens, what it prints, and that help and
// version need no display.
class TestViewerArguments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parses_data();
    void parses();
    void helpAndVersionWithoutDisplay_data();
    void helpAndVersionWithoutDisplay();
    void refusalsStoreNothing();

private:
    // Removed with its contents when the test object is destroyed, so it lasts through all the
    // tests.
    QTemporaryDir dir;
    QString shot;
};

void TestViewerArguments::initTestCase()
{
    QVERIFY(dir.isValid());
    shot = dir.filePath(QStringLiteral("shot.JPG"));
    // Closed when the function returns, so the bytes are on disk before the first test looks for
    // the file.
    QFile file(shot);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF");
}

void TestViewerArguments::parses_data()
{
    QTest::addColumn<QStringList>("args"); // SHOT stands for an existing file
    // In these rows 1 selects English messages and 0 Chinese.
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("runs");
    // The rows expect 2 for a command line that is wrong in itself, 1 for a FILE that cannot be
    // found, and 0 otherwise.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("output"); // a part of stdout
    QTest::addColumn<QString>("error");  // a part of stderr

    QTest::newRow("nothing") << QStringList() << 1 << true << 0 << false << ""
                             << "";
    QTest::newRow("a file") << QStringList{"SHOT"} << 1 << true << 0 << true << ""
                            << "";
    // "offscreen" is the value of -platform and must not be counted as a second FILE.
    QTest::newRow("Qt's own options pass")
        << QStringList{"-platform", "offscreen", "SHOT", "-reverse"} << 1 << true << 0 << true << ""
        << "";
    QTest::newRow("--help") << QStringList{"--help"} << 1 << false << 0 << false
                            << "Usage: calidra [options] [FILE]"
                            << "";
    QTest::newRow("-h, Chinese") << QStringList{"-h"} << 0 << false << 0 << false
                                 << "用法：calidra [选项] [FILE]"
                                 << "";
    // Help wins over the file: the text is printed and nothing is opened, although SHOT exists.
    QTest::newRow("help before a file")
        << QStringList{"--help", "SHOT"} << 1 << false << 0 << false << "--version"
        << "";
    QTest::newRow("--version") << QStringList{"--version"} << 1 << false << 0 << false
                               << "calidra " CALIDRA_VERSION "\n"
                               << "";
    QTest::newRow("mistyped option") << QStringList{"--hlep"} << 1 << false << 2 << false << ""
                                     << "calidra: Unknown option 'hlep'. Try 'calidra --help'.";
    QTest::newRow("mistyped option before a file")
        << QStringList{"--verison", "SHOT"} << 1 << false << 2 << false << ""
        << "'verison'";
    QTest::newRow("two files") << QStringList{"SHOT", "SHOT"} << 1 << false << 2 << false << ""
                               << "only one FILE";
    QTest::newRow("missing file") << QStringList{"gone.jpg"} << 1 << false << 1 << false << ""
                                  << "calidra: no such file: gone.jpg";
    QTest::newRow("missing file, Chinese")
        << QStringList{"gone.jpg"} << 0 << false << 1 << false << ""
        << "没有这个文件：gone.jpg";
    // The folder exists, yet is refused with the same message as a missing file.
    QTest::newRow("a folder") << QStringList{"."} << 1 << false << 1 << false << ""
                              << "no such file: .";
}

void TestViewerArguments::parses()
{
    QFETCH(QStringList, args);
    QFETCH(int, language);
    QFETCH(bool, runs);
    QFETCH(int, exitCode);
    QFETCH(bool, opens);
    QFETCH(QString, output);
    QFETCH(QString, error);
    args.replaceInStrings(QStringLiteral("SHOT"), shot);
    // Relative names such as gone.jpg and "." are looked up here, in a folder whose contents the
    // test knows.
    QVERIFY(QDir::setCurrent(dir.path()));

    const ViewerArguments::Result result =
        ViewerArguments::parse(QStringList(QStringLiteral("calidra")) + args, language);
    QCOMPARE(result.outcome == ViewerArguments::Outcome::Run, runs);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.file, opens ? QFileInfo(shot).absoluteFilePath() : QString());
    QVERIFY2(result.output.contains(output), qPrintable(result.output));
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    // Every string contains the empty one, so the checks above pass for rows that expect no text.
    // Comparing emptiness makes those rows demand silence.
    QCOMPARE(result.output.isEmpty(), output.isEmpty());
    QCOMPARE(result.error.isEmpty(), error.isEmpty());
}

// No display at all, and no platform chosen: the answer comes before Qt looks
// for one.
void TestViewerArguments::helpAndVersionWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");
    QTest::newRow("--help") << "--help"
                            << "Usage: calidra [options] [FILE]";
    QTest::newRow("--version") << "--version"
                               << "calidra " CALIDRA_VERSION;
}

void TestViewerArguments::helpAndVersionWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, output);
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    // The expected usage line is English, so the language is fixed here, after the variables that
    // would override LANG are gone.
    env.insert("LANG", "C");
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(dir.path());
    viewer.start(qEnvironmentVariable("CALIDRA_APP"), {option});
    QVERIFY(viewer.waitForFinished(20000));
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), 0);
    QVERIFY(QString::fromLocal8Bit(viewer.readAllStandardOutput()).contains(output));
    // Even a single warning on stderr fails the test.
    QCOMPARE(viewer.readAllStandardError(), QByteArray());
}

// A refused command line opens nothing and so remembers no folder.
void TestViewerArguments::refusalsStoreNothing()
{
    // A fresh folder, apart from the shared one, so a parse.ini found in it can only come from the
    // viewer runs below.
    QTemporaryDir work;
    // The first command line names a file that exists, so the unknown option alone must cause the
    // refusal.
    for (const QStringList &args : {QStringList{"--bogus", shot}, QStringList{"missing.jpg"}}) {
        QProcess viewer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the viewer start without a display should it get as far as its window, so the
        // checks below decide the result.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        viewer.setProcessEnvironment(env);
        viewer.setWorkingDirectory(work.path());
        viewer.start(qEnvironmentVariable("CALIDRA_APP"), args);
        QVERIFY(viewer.waitForFinished(20000));
        QVERIFY(viewer.exitCode() != 0);
        QVERIFY(!viewer.readAllStandardError().isEmpty());
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("parse.ini"))));
    }
}

// Creates only a QCoreApplication, so the test itself needs no display and parse is exercised
// without a GUI application.
QTEST_GUILESS_MAIN(TestViewerArguments)
#include "tst_viewerarguments.moc"
