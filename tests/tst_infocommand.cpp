/*
 * Runs the command line program through CliRun on small generated files and checks its exit code,
 * its JSON on standard output and its messages on standard error. initTestCase has to come first,
 * since it writes the files whose paths the other tests pass as arguments. Exit code 0 means
 * success, 1 that some file could not be used, and 2 that the command line itself was wrong.
 */
#include "clirun.h"
#include "fixturefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CliRun cli(const QStringList &args)
{
    return CliRun::run(args);
}

} // namespace

class TestInfoCommand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneFile();
    void severalFilesInOrder();
    void usageErrors_data();
    void usageErrors();
    void verboseShowsTheReadersLog();

private:
    // Removes the directory and the files in it when the test object goes, so the paths below hold
    // for the whole run.
    QTemporaryDir dir;
    QString good;
    QString noPhoto;
    QString broken;
};

void TestInfoCommand::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, so an unset or wrong path gives one
    // clear message.
    QVERIFY2(QFile::exists(qEnvironmentVariable("CALIDRA_CLI")), "CALIDRA_CLI is not set");
    good = FixtureFile::write(dir.path(), "good.jpg", FixtureFile::complete(true));
    noPhoto = FixtureFile::write(dir.path(), "nophoto.jpg", FixtureFile::complete(false));
    // Just a JPEG picture: the file exists and opens, but the program must report it as not valid.
    broken = FixtureFile::write(dir.path(), "broken.jpg", FixtureFile::jpeg(16, 40));
}

void TestInfoCommand::oneFile()
{
    const CliRun r = cli({"info", good});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    // One file gives a single JSON object; several give an array, as the next test shows.
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o["file"].toString(), good);
    QCOMPARE(o["valid"].toBool(), true);
    QCOMPARE(o["thermalImage"].toObject(), (QJsonObject{{"width", 16}, {"height", 14}}));
    QCOMPARE(o["cameraImage"].toObject(), (QJsonObject{{"width", 8}, {"height", 6}}));
    QCOMPARE(o["tempWidth"].toInt(), 4);
    QCOMPARE(o["tempHeight"].toInt(), 3);
    // Two bytes for each of the 4 x 3 temperatures, against one byte a pixel for the grey data
    // below.
    QCOMPARE(o["tempBytes"].toInt(), 24);
    QCOMPARE(o["greyWidth"].toInt(), 4);
    QCOMPARE(o["greyHeight"].toInt(), 3);
    QCOMPARE(o["greyBytes"].toInt(), 12);
    const QJsonObject info = o["info"].toObject();
    QCOMPARE(info["infoLength"].toInt(), 104);
    QCOMPARE(info["infoText1"].toString(), QString("CAL-T320"));
    QCOMPARE(info["infoText2"].toString(), QString("SN000123"));
    QCOMPARE(info["captureTime"].toString(), QString("2026-12-15 08:30:00"));
    QCOMPARE(info["spotPoint"].toObject(), (QJsonObject{{"x", 120}, {"y", 160}, {"temp", 253}}));
    QCOMPARE(info["maxPoint"].toObject(), (QJsonObject{{"x", 200}, {"y", 300}, {"temp", 812}}));
    QCOMPARE(info["minPoint"].toObject(), (QJsonObject{{"x", 3}, {"y", 4}, {"temp", -55}}));
    QCOMPARE(info["emissivity"].toInt(), 95);
    QCOMPARE(info["colorLut"].toInt(), 3);
    QCOMPARE(info["deviceUnit"].toInt(), 0);
    QCOMPARE(info["fuseRate"].toInt(), 70);
}

void TestInfoCommand::severalFilesInOrder()
{
    // The bad file stands in the middle, which shows that it neither stops the run nor shifts the
    // entry after it.
    const CliRun r = cli({"info", noPhoto, broken, good});
    QCOMPARE(r.exitCode, 1); // one of them is not usable
    const QJsonArray a = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(a.size(), 3);
    QCOMPARE(a[0].toObject()["file"].toString(), noPhoto);
    QCOMPARE(a[0].toObject()["valid"].toBool(), true);
    QVERIFY(a[0].toObject()["cameraImage"].isNull());
    QCOMPARE(a[1].toObject()["valid"].toBool(), false);
    QCOMPARE(a[1].toObject()["info"].toObject()["infoLength"].toInt(), 0);
    QCOMPARE(a[2].toObject()["file"].toString(), good);

    // A file without a camera photo still counts as usable, so the exit code stays 0.
    QCOMPARE(cli({"info", good, noPhoto}).exitCode, 0);
    // A path that doesn't exist is a file failure, 1, not a usage error, 2.
    QCOMPARE(cli({"info", dir.filePath("missing.jpg")}).exitCode, 1);
}

void TestInfoCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("info without file") << QStringList{"info"} << 2;
    QTest::newRow("unknown option") << QStringList{"info", "--colour", "x.jpg"} << 2;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("version") << QStringList{"--version"} << 0;
}

void TestInfoCommand::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const CliRun r = cli(args);
    QCOMPARE(r.exitCode, status);
    // A usage error keeps standard output empty, so a script reading the JSON gets no stray text.
    // Help and version are answers that were asked for and go to standard output.
    if (status == 2) {
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1); // one line
    } else {
        QVERIFY(!r.out.isEmpty());
    }
}

void TestInfoCommand::verboseShowsTheReadersLog()
{
    // The same file is read with and without the option, which may add to standard error but must
    // change neither the exit code nor the JSON.
    const CliRun quiet = cli({"info", broken});
    QVERIFY(quiet.err.isEmpty());
    const CliRun verbose = cli({"--verbose", "info", broken});
    QCOMPARE(verbose.exitCode, 1);
    const QString err = verbose.err;
    QVERIFY2(err.contains(QRegularExpression("\\[ \\S*parsetools\\.cpp \\d+ \\] 读取温度数据错误")),
             qPrintable(err));
    QCOMPARE(verbose.out, quiet.out);
}

QTEST_GUILESS_MAIN(TestInfoCommand)
#include "tst_infocommand.moc"
