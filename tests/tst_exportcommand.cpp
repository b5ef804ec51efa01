// calidra-cli export: the matrix of a file as CSV or TIFF by the output's
// name, in the unit asked for; the errors; the help of the new commands.

#include "clicall.h"
#include "fixturefile.h"
#include "matrixcsv.h"
#include "matrixtiff.h"
#include "parsetools.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = CliCall;

// The arguments start at the command name, without the program's own; the result carries the exit
// status and both output streams as text.
Run cli(const QStringList &args)
{
    return CliCall::run(args);
}

} // namespace

// Each test runs the tool on one fixture file prepared at the start. What export writes is
// compared with the library's own encoding of the matrix parsed from that same file.
class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writes_data();
    void writes();
    void refuses_data();
    void refuses();
    void help_data();
    void help();

private:
    QTemporaryDir dir;
    // Set once in initTestCase and only read by the tests after it.
    QString file;
    RawMatrix matrix;
};

void TestExportCommand::initTestCase()
{
    QVERIFY(dir.isValid());
    file = FixtureFile::write(dir.path(), QStringLiteral("shot.jpg"), FixtureFile::complete());
    const ParseEntiy entiy = ParseTools::parseFile(file);
    // Stops here if the fixture cannot be parsed, as the export tests could then say nothing about
    // the export.
    QVERIFY(entiy.isValid());
    matrix = RawMatrix(entiy);
    QVERIFY(!matrix.isEmpty());
}

void TestExportCommand::writes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("unitOption");
    // Cast to TempUnit in writes(), so 0, 1 and 2 must stay in step with that enum's Celsius,
    // Fahrenheit and Kelvin.
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("tiff");
    QTest::newRow("CSV, Celsius by default") << "m.csv" << QStringList() << 0 << false;
    QTest::newRow("CSV in Fahrenheit") << "m.csv" << QStringList{"--unit", "f"} << 1 << false;
    QTest::newRow("TIFF in Kelvin") << "m.tif" << QStringList{"--unit", "k"} << 2 << true;
    QTest::newRow("TIFF named .TIFF") << "m.TIFF" << QStringList() << 0 << true;
}

void TestExportCommand::writes()
{
    QFETCH(QString, name);
    QFETCH(QStringList, unitOption);
    QFETCH(int, unit);
    QFETCH(bool, tiff);
    const QString out = dir.filePath(name);
    // Two rows share m.csv, so the old file goes first and the bytes read below must come from
    // this run. Where no file exists yet, remove just returns false.
    QFile::remove(out);
    const Run run = cli(QStringList{"export", file, "-o", out} + unitOption);
    // The error text is compared before the status, so a failing run reports the tool's own
    // message. Success has to be silent on both streams.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.status, 0);
    const QByteArray want =
        tiff ? matrixTiff(matrix, TempUnit(unit)) : matrixCsv(matrix, TempUnit(unit));
    // Without this, an encoder that returned nothing would agree with an empty output file.
    QVERIFY(!want.isEmpty());
    QCOMPARE(FixtureFile::read(out), want);
}

void TestExportCommand::refuses_data()
{
    // FILE stands for the fixture's path and is replaced in refuses(). Status 2 marks a wrong
    // command line, status 1 a file that could not be read or written.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{"-o", "out.csv"} << 2 << "missing FILE";
    QTest::newRow("no output") << QStringList{"FILE"} << 2 << "missing -o OUT.csv or OUT.tif";
    QTest::newRow("unknown extension") << QStringList{"FILE", "-o", "out.png"} << 2
                                       << "out.png: the name must end in .csv, .tif or .tiff";
    QTest::newRow("unknown unit") << QStringList{"FILE", "-o", "out.csv", "--unit", "x"} << 2
                                  << "--unit takes c, f or k, not 'x'";
    QTest::newRow("missing file") << QStringList{"missing.jpg", "-o", "out.csv"} << 1
                                  << "missing.jpg does not exist or is empty";
    QTest::newRow("unwritable output")
        << QStringList{"FILE", "-o", "no/such/folder/out.tif"} << 1 << "cannot write '";
}

void TestExportCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Changes the fetched copy of the row. Any other argument with a dot is taken for a file name
    // and moved into the temporary folder, so a new row must not use a dot in an option or a unit.
    for (QString &arg : args) {
        if (arg == QLatin1String("FILE"))
            arg = file;
        else if (arg.contains(QLatin1Char('.')))
            arg = dir.filePath(arg);
    }
    const Run run = cli(QStringList{QStringLiteral("export")} + args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(QStringLiteral("calidra-cli export: ")), qPrintable(run.err));
    // Looks for a part of the text only, since the names in it now have the folder's path in
    // front.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    // The rows share these names and writes() uses others, so a file found here was left by a
    // refused run.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.csv"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.png"))));
}

void TestExportCommand::help_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("measure") << "measure"
                             << QStringList{"--point <X,Y>",
                                            "--line <X1,Y1,X2,Y2>",
                                            "--rect <X,Y,W,H>",
                                            "--oval <X,Y,W,H>",
                                            "--polygon <X1,Y1,X2,Y2,X3,Y3[,...]>",
                                            "--unit",
                                            "--format"};
    QTest::newRow("export") << "export" << QStringList{"-o <OUT>", "--unit", ".tif"};
}

void TestExportCommand::help()
{
    QFETCH(QString, command);
    QFETCH(QStringList, mentions);
    const Run run = cli({command, "--help"});
    QCOMPARE(run.status, 0);
    // The space after the name makes sure that the whole command word was printed.
    QVERIFY(run.out.startsWith(QStringLiteral("usage: calidra-cli %1 ").arg(command)));
    for (const QString &mention : mentions)
        QVERIFY2(run.out.contains(mention), qPrintable(mention));
    // The tool's own usage lists the command.
    QVERIFY(cli({"--help"}).out.contains(QStringLiteral("  %1 FILE ").arg(command)));
}

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
