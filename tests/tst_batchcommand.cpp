// calidra-cli batch on a small survey: each picture as render makes it, the
// same outputs and summary whatever the number of jobs, unusable files
// reported while the rest go on, a killed batch that a rerun completes,
// shards that together cover every input once, and outputs refused where they
// would leave the output folder or overwrite an input.

#include "clirun.h"
#include "fixturefile.h"
#include "formattemperature.h"
#include "outputplan.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "unusablereason.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Columns of a summary row that describe the file itself. Each shape option then adds ShapeColumns
// more, so column k of shape s is FileColumns + s * ShapeColumns + k, all counted from 0.
constexpr int FileColumns = 17;
constexpr int ShapeColumns = 9;

using Run = CliRun;

Run batch(const QStringList &args)
{
    // Four minutes for a whole batch; render below handles one file and keeps the limit that
    // CliRun::run applies by itself.
    constexpr int BatchTimeoutMs = 240000;
    return CliRun::run(QStringList{QStringLiteral("batch")} + args, BatchTimeoutMs);
}

Run render(const QStringList &args)
{
    return CliRun::run(QStringList{QStringLiteral("render")} + args);
}

// Creates missing parent folders, so tests can name nested paths directly. The file is closed on
// return, which flushes it before the caller starts a process that reads it. A short write gives
// false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under dir by its relative path, with its bytes.
QMap<QString, QByteArray> tree(const QString &dir)
{
    // The map is sorted by path, so two trees compare equal whatever order the file system lists
    // them in, and keys() can be held against a sorted literal list. Hidden files are included, so
    // a stray one makes a comparison fail.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), FixtureFile::read(path));
    }
    return files;
}

// One CSV line into its fields, quotes undone.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    // True between an opening quote and its closing one, where commas belong to the field and a
    // doubled quote stands for one: "a""b",c gives a"b and c. Line breaks inside quotes cannot
    // occur here, because the callers split the text into lines first.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here. An empty line gives one empty field.
    return fields << field;
}

QStringList lines(const QByteArray &bytes)
{
    // A final newline leaves an empty last element after the split, which is dropped. Blank lines
    // elsewhere stay and would show up as extra rows.
    QStringList all = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

// The numbers of the closing line: files, usable, already complete, unusable.
QVector<int> closing(const QString &err)
{
    // The multiline option lets the anchors match at any line of stderr, since messages about
    // single files may stand around the closing one. A line reading 8 files in 1.2 s, 6.7 files/s:
    // 6 usable (0 already complete), 2 unusable gives 8, 6, 0, 2.
    static const QRegularExpression line(
        QStringLiteral("^calidra-cli batch: (\\d+) files in [0-9.]+ s, [0-9.]+ files/s: (\\d+) "
                       "usable \\((\\d+) already complete\\), (\\d+) unusable$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(err);
    // Without a closing line the result is empty, so a comparison with four numbers fails instead
    // of reading zeros.
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
            m.captured(4).toInt()};
}

} // namespace

// Runs the program as a separate process and judges it by exit status, stderr and the files it
// leaves; leftoversRemoved and unusableReasons call the code behind it directly. QtTest runs
// initTestCase first, then the other slots, each fed by its _data slot if it has one. They share
// the survey, which must stay unchanged after initTestCase, and tests that alter or link files
// build their own input folder. Output folders have separate names, so an earlier test's results
// cannot be mistaken for complete outputs.
class TestBatchCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rendersAsRenderDoes_data();
    void rendersAsRenderDoes();
    void jobsGiveTheSameOutputs();
    void unusableFilesReported();
    void summaryColumns();
    void interruptedBatchCompletes();
    void rerunSkipsCompleteOutputs();
    void shardsCoverEveryInputOnce();
    void refusesOutputsOutsideOrOverInputs();
    void leftoversRemoved();
    void unusableReasons_data();
    void unusableReasons();
    void progress();
    void usageErrors_data();
    void usageErrors();

private:
    // Only forms the path and creates nothing, which usageErrors relies on when it checks that its
    // target does not exist.
    QString out(const QString &name) const { return dir.filePath(QStringLiteral("out/") + name); }

    // Deleted with everything in it when the test object goes away.
    QTemporaryDir dir;
    QString survey;
    QStringList good; // usable, relative to the survey
};

void TestBatchCommand::initTestCase()
{
    // A skip in initTestCase skips the whole test object, including the slots that do not start
    // the program.
    if (qEnvironmentVariable("CALIDRA_CLI").isEmpty())
        QSKIP("CALIDRA_CLI is not set");
    QVERIFY(dir.isValid());
    survey = dir.filePath(QStringLiteral("survey"));
    const QSize small(64, 48);
    // QVERIFY in a lambda returns from the lambda alone: a failure is recorded, but the lines
    // after the call still run.
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QVERIFY(!bytes.isEmpty());
        QVERIFY(writeFile(survey + QLatin1Char('/') + name, bytes));
    };
    put(QStringLiteral("site-a/s1.jpg"), SampleGenerator::generate(1, true));
    put(QStringLiteral("site-a/s2.JPG"), SampleGenerator::generate(2, true, small));
    put(QStringLiteral("site-a/deep/s3.jpeg"), SampleGenerator::generate(3, true, small));
    put(QStringLiteral("site-b/s4.jpg"),
        SampleGenerator::generate(4, true, small, QSize(300, 200)));
    put(QStringLiteral("site-b/s5.jpg"), SampleGenerator::generate(5, true, small));
    put(QStringLiteral("site-b/nophoto.jpg"), SampleGenerator::generate(6, false, small));
    put(QStringLiteral("broken/notes.jpg"), QByteArray("field notes, not a picture\n"));
    // Half a sample has to end inside the temperature matrix, because unusableFilesReported
    // expects that reason. A change in the proportions of the sample can move the cut into another
    // section.
    const QByteArray cut = SampleGenerator::generate(7, true, small);
    put(QStringLiteral("broken/cut.jpg"), cut.left(cut.size() / 2));
    // This file and the one in the hidden folder must not be picked up: ten files are written
    // here, and unusableFilesReported counts eight inputs.
    put(QStringLiteral("readme.txt"), QByteArray("not a survey file\n"));
    put(QStringLiteral(".hidden/s8.jpg"), SampleGenerator::generate(8, true, small));
    good = QStringList{"site-a/deep/s3.jpeg", "site-a/s1.jpg", "site-a/s2.JPG",
                       "site-b/nophoto.jpg",  "site-b/s4.jpg", "site-b/s5.jpg"};
}

void TestBatchCommand::rendersAsRenderDoes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("file's palette and rate") << QStringList();
    QTest::newRow("palette and rate") << QStringList{"--palette", "2", "--fuse", "30"};
    QTest::newRow("thermal only") << QStringList{"--thermal-only"};
    QTest::newRow("fixed range") << QStringList{"--range", "10:60"};
    QTest::newRow("own range in fahrenheit") << QStringList{"--range", "auto", "--unit", "f"};
}

// Each PNG is what render writes for its input with the same options, under
// the input's path in the folder given, or its name for a file given alone.
void TestBatchCommand::rendersAsRenderDoes()
{
    QFETCH(QStringList, options);
    // The row's name is part of the folder name, so no row meets the outputs of another. It also
    // puts spaces into the output paths, and an apostrophe in one of them.
    const QString target =
        out(QStringLiteral("as-render-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    const Run run =
        batch(options + QStringList{survey + "/site-a", survey + "/site-b/s4.jpg", "-o", target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QMap<QString, QByteArray> written = tree(target);
    QCOMPARE(written.keys(), (QStringList{"deep/s3.png", "s1.png", "s2.png", "s4.png"}));

    // Listed in the order of the sorted output names, because index i below pairs an input with
    // keys().at(i): deep/s3.png comes first and belongs to site-a/deep/s3.jpeg.
    const QStringList inputs{"site-a/deep/s3.jpeg", "site-a/s1.jpg", "site-a/s2.JPG",
                             "site-b/s4.jpg"};
    for (int i = 0; i < inputs.size(); ++i) {
        // One path serves every input. The exit code is checked before the picture is read, so a
        // failed render is not compared through the picture of the input before it.
        const QString expected = dir.filePath(QStringLiteral("render.png"));
        const Run single =
            render(options + QStringList{survey + QLatin1Char('/') + inputs[i], "-o", expected});
        QVERIFY2(single.exitCode == 0, qPrintable(single.err));
        // Compares decoded pictures, so a difference in PNG encoding alone does not matter.
        QCOMPARE(QImage(target + QLatin1Char('/') + written.keys().at(i)), QImage(expected));
    }
}

// One job or several, the bytes of every output and of the summary agree.
void TestBatchCommand::jobsGiveTheSameOutputs()
{
    // Holds the tree of the one-job run, which the later runs are compared with. It stays empty
    // only until then, as the checks in the loop require outputs to exist.
    QMap<QString, QByteArray> first;
    for (const QString jobs : {"1", "2", "3"}) {
        const QString target = out(QStringLiteral("jobs-") + jobs);
        const Run run = batch({survey, "-o", target, "--jobs", jobs, "--range", "common",
                               "--export", "csv", "--summary", target + "/summary.csv", "--rect",
                               "10,5,30,20", "--line", "0,0,63,47", "--unit", "k"});
        QCOMPARE(run.exitCode, 1); // the broken ones
        // Keys are relative to the target and the summary names inputs, so the different folder
        // names do not enter the comparison. The summary lies inside the target and is compared
        // along with the pictures.
        const QMap<QString, QByteArray> written = tree(target);
        QVERIFY(written.contains("summary.csv"));
        QVERIFY(written.contains("site-a/s1.png") && written.contains("site-a/s1.csv"));
        if (first.isEmpty())
            first = written;
        else
            QCOMPARE(written, first);
    }
}

// Unusable and truncated files among good ones: each named on stderr with
// its reason and in the summary, the rest done, exit status 1.
void TestBatchCommand::unusableFilesReported()
{
    const QString target = out(QStringLiteral("unusable"));
    const QString summary = target + QStringLiteral("/summary.csv");
    const Run run = batch({survey, "-o", target, "--summary", summary, "--jobs", "2"});
    QCOMPARE(run.exitCode, 1);
    const QStringList expectedProblems{survey +
                                           "/broken/cut.jpg: the temperature matrix is cut short",
                                       survey + "/broken/notes.jpg: not a JPEG file"};
    // The newline at the end pins the reason to the end of its line; a longer message would not
    // match.
    for (const QString &problem : expectedProblems)
        QVERIFY2(run.err.contains(QStringLiteral("calidra-cli batch: ") + problem + "\n"),
                 qPrintable(run.err));
    // Eight inputs are the six in good and the two broken ones. The folder is new, so none counts
    // as already complete.
    QCOMPARE(closing(run.err), (QVector<int>{8, 6, 0, 2}));
    for (const QString &input : good)
        QVERIFY(QFile::exists(target + QLatin1Char('/') + QFileInfo(input).path() +
                              QLatin1Char('/') + QFileInfo(input).completeBaseName() + ".png"));
    QVERIFY(!QFile::exists(target + "/broken/cut.png"));

    // Input order, which is sorted order, whatever order the jobs finished in.
    const QStringList rows = lines(FixtureFile::read(summary)).mid(1);
    const QStringList order{"broken/cut.jpg", "broken/notes.jpg", "site-a/deep/s3.jpeg",
                            "site-a/s1.jpg",  "site-a/s2.JPG",    "site-b/nophoto.jpg",
                            "site-b/s4.jpg",  "site-b/s5.jpg"};
    QCOMPARE(rows.size(), order.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList f = csvFields(rows[i]);
        QCOMPARE(f.size(), FileColumns);
        // Positions count from 0 over all inputs, unusable ones included.
        // shardsCoverEveryInputOnce uses this column to put rows from several summaries back in
        // order.
        QCOMPARE(f[0], QString::number(i));
        QCOMPARE(f[1], survey + QLatin1Char('/') + order[i]);
        QCOMPARE(f[2], good.contains(order[i]) ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    // Rows 0, 1 and 5 are cut.jpg, notes.jpg and nophoto.jpg in the list above. Column 3 is the
    // reason and column 4 the device name, which stays empty where nothing could be read.
    QCOMPARE(csvFields(rows[0])[3], QStringLiteral("the temperature matrix is cut short"));
    QCOMPARE(csvFields(rows[1])[3], QStringLiteral("not a JPEG file"));
    QCOMPARE(csvFields(rows[1])[4], QString());
    // A file without a photo is its palette picture, with its values.
    QCOMPARE(csvFields(rows[5])[4], QStringLiteral("IRC-T320"));
}

// Values in the unit with their cells, shapes on every file (nothing for one
// outside a small matrix), and CSV that a spreadsheet reads as columns.
void TestBatchCommand::summaryColumns()
{
    const QString input = dir.filePath(QStringLiteral("summary-in"));
    QByteArray odd = SampleGenerator::generate(9, true);
    // The device name sits 100 bytes before the end, in a 20-byte field.
    odd.replace(odd.size() - 100, 20, FixtureFile::text20("=HYPERLINK(\"x\")"));
    // The comma in the file name forces quotes around the path, and the device name brings an
    // equals sign and quotes of its own, so one row covers both kinds of escaping.
    QVERIFY(writeFile(input + "/a,b.jpg", odd));
    QVERIFY(writeFile(input + "/small.jpg", SampleGenerator::generate(2, true, QSize(64, 48))));
    const QString summary = out(QStringLiteral("columns.csv"));
    const Run run = batch({input, "-o", out("columns"), "--summary", summary, "--unit", "f",
                           "--rect", "100,100,20,10", "--point", "10,10"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const QByteArray bytes = FixtureFile::read(summary);
    // The UTF-8 byte order mark, by which a spreadsheet recognises the encoding. It is three bytes
    // long, hence the mid(3) below.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList all = lines(bytes.mid(3));
    QCOMPARE(all.size(), 3);
    const QStringList header = csvFields(all[0]);
    // 17 columns for the file and 9 for each of the two shapes, 35 in all.
    QCOMPARE(header.size(), FileColumns + 2 * ShapeColumns);
    QCOMPARE(header.mid(0, 4), (QStringList{"Position", "File", "Usable", "Reason"}));
    QCOMPARE(header[8], QStringLiteral("Hottest (\u2109)"));
    QCOMPARE(header[FileColumns], QStringLiteral("rect 100,100,20,10: Cells"));
    // Index 17 + 9 + 1 = 27, the second column of the second shape. Shapes follow the order of the
    // options on the command line.
    QCOMPARE(header[FileColumns + ShapeColumns + 1], QStringLiteral("point 10,10: Mean (\u2109)"));
    // Looks at the raw line, because csvFields has already removed the quotes that keep this
    // name's commas from splitting it.
    QVERIFY(all[0].contains(QStringLiteral("\"rect 100,100,20,10: Cells\"")));

    // The two commas after yes enclose the empty reason of a usable file.
    QVERIFY(all[1].startsWith(QStringLiteral("0,\"") + input + "/a,b.jpg\",yes,,"));
    const QStringList row = csvFields(all[1]);
    QCOMPARE(row.size(), header.size());
    // The leading apostrophe makes a spreadsheet show the cell as text instead of evaluating it as
    // a formula. The doubled quotes of the raw line are already undone here.
    QCOMPARE(row[4], QStringLiteral("'=HYPERLINK(\"x\")"));
    const ParseEntiy e = ParseTools::parseFile(input + "/a,b.jpg");
    QCOMPARE(row[5], e.info.infoText2);
    QCOMPARE(row[6], e.info.captureTime);
    QCOMPARE(row[7], QStringLiteral("0.95"));
    // The sample's device points are the matrix's first hottest and coldest
    // cells and its centre.
    const IrFeat &f = e.info.feat;
    // Device points hold tenths of a degree, so 253 is passed on as 25.3.
    const auto fahrenheit = [](int tenths) {
        return formatTemperatureNumber(float(tenths) / 10.0f, int(TempUnit::Fahrenheit));
    };
    // Columns 8 to 16 are the hottest, coldest and centre values, each followed by its x and y,
    // and complete the 17 file columns. Cell 120, 160 is the centre of a 240 x 320 matrix.
    QCOMPARE(row.mid(8, 9),
             (QStringList{fahrenheit(f.maxPoint.temp), QString::number(f.maxPoint.x),
                          QString::number(f.maxPoint.y), fahrenheit(f.minPoint.temp),
                          QString::number(f.minPoint.x), QString::number(f.minPoint.y),
                          fahrenheit(f.spotPoint.temp), "120", "160"}));
    // Shows that the rectangle met some cells and has a mean; the exact numbers are not fixed
    // here.
    QVERIFY(row[FileColumns].toInt() > 0);
    QVERIFY(!row[FileColumns + 1].isEmpty());

    // The rectangle lies outside the small file's 64 x 48 matrix.
    const QStringList small = csvFields(all[2]);
    QCOMPARE(small[2], QStringLiteral("yes"));
    // A count of 0 followed by eight empty fields: with no cells there is nothing to average, and
    // the row still keeps its full width.
    QCOMPARE(small.mid(FileColumns, ShapeColumns),
             QStringList{"0"} + QVector<QString>(ShapeColumns - 1).toList());
    // The point at 10,10 lies inside the small matrix and covers one cell, so a shape that misses
    // the file does not affect the next one.
    QCOMPARE(small[FileColumns + ShapeColumns], QStringLiteral("1"));
}

// A batch killed after its first outputs leaves only whole pictures under
// output names; a rerun removes what an interrupted write left, skips the
// whole ones and ends with what an uninterrupted batch writes.
void TestBatchCommand::interruptedBatchCompletes()
{
    const QString input = dir.filePath(QStringLiteral("long"));
    QVector<QByteArray> shots;
    for (quint32 seed = 1; seed <= 4; ++seed)
        shots.append(SampleGenerator::generate(seed, true));
    // Enough work for the batch to be still running when its first output appears. The four
    // samples are reused in turn, so shot-00 and shot-04 have the same bytes.
    constexpr int Files = 40;
    for (int i = 0; i < Files; ++i)
        QVERIFY(writeFile(input + QStringLiteral("/shot-%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                          shots[i % 4]));
    const QString target = out(QStringLiteral("interrupted"));

    // Started through QProcess rather than CliRun, since the test has to act while the program is
    // still running.
    QProcess running;
    running.start(qEnvironmentVariable("CALIDRA_CLI"),
                  {"batch", input, "-o", target, "--jobs", "2"});
    QVERIFY(running.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Waits up to two minutes for the first finished name. waitForFinished(2) is both the 2 ms
    // pause between two looks and the check that the batch has not ended by itself.
    while (QDir(target).entryList({"*.png"}).isEmpty() && clock.elapsed() < 120000)
        QVERIFY(!running.waitForFinished(2));
    // kill() ends the process without a chance to clean up, unlike terminate(), which only asks it
    // to quit.
    running.kill();
    QVERIFY(running.waitForFinished(60000));
    // A process that had ended by itself before the kill would report NormalExit.
    QCOMPARE(running.exitStatus(), QProcess::CrashExit);

    // Takes in every file, while the next list takes names that end in .png. A temporary name such
    // as shot-03.png.Xa3bQ9 is therefore in this list but not in whole, and is not expected to
    // decode.
    const QStringList left = QDir(target).entryList(QDir::Files);
    const QStringList whole = QDir(target).entryList({"*.png"});
    QVERIFY(!whole.isEmpty());
    QVERIFY2(whole.size() < Files, "the batch ended before it was killed");
    static const QRegularExpression outputOrTemporary(
        QStringLiteral("^shot-\\d\\d\\.png(\\.[A-Za-z0-9]{6})?$"));
    for (const QString &name : left)
        QVERIFY2(outputOrTemporary.match(name).hasMatch(), qPrintable(name));
    for (const QString &name : whole) {
        // Reads the pixels and not just the header, since a picture cut short can still have a
        // valid header and size.
        QImageReader reader(target + QLatin1Char('/') + name);
        const QImage picture = reader.read();
        QVERIFY2(!picture.isNull(), qPrintable(name + ": " + reader.errorString()));
        QCOMPARE(picture.size(), QSize(240, 320));
    }
    // Where the file system has no unnamed temporary files, a kill during a
    // write leaves the temporary name behind.
    const QString leftover = target + QStringLiteral("/shot-39.png.Xa3bQ9");
    // Named after the last input, so it belongs to an output that the rerun plans; names of other
    // outputs are left alone, as leftoversRemoved shows.
    QVERIFY(writeFile(leftover, QByteArray("\x89PNG half")));

    const Run rerun = batch({input, "-o", target});
    QVERIFY2(rerun.exitCode == 0, qPrintable(rerun.err));
    const QVector<int> counts = closing(rerun.err);
    QVERIFY2(counts.size() == 4, qPrintable(rerun.err));
    // Skipped files count as usable too: 40 files, 40 usable, and among them at least the pictures
    // found whole after the kill.
    QCOMPARE(counts[0], Files);
    QCOMPARE(counts[1], Files);
    QVERIFY(counts[2] >= whole.size());
    QVERIFY(!QFile::exists(leftover));

    const QString reference = out(QStringLiteral("uninterrupted"));
    QCOMPARE(batch({input, "-o", reference}).exitCode, 0);
    // Compares names as well as bytes, so a temporary file still lying in the target would fail
    // here.
    QCOMPARE(tree(target), tree(reference));
}

// Outputs newer than their input are skipped; an input changed since is
// redone, and --force redoes everything.
void TestBatchCommand::rerunSkipsCompleteOutputs()
{
    const QString input = dir.filePath(QStringLiteral("rerun"));
    for (quint32 seed = 1; seed <= 3; ++seed)
        QVERIFY(writeFile(input + QStringLiteral("/r%1.jpg").arg(seed),
                          SampleGenerator::generate(seed, true, QSize(64, 48))));
    const QString target = out(QStringLiteral("rerun"));
    // The export gives each input a second output, and the input counts as complete only while
    // both are there and up to date.
    const QStringList args{input, "-o", target, "--export", "tif"};
    // The runs build on each other, so their order matters: this one writes everything and the
    // next finds all three inputs complete.
    QCOMPARE(closing(batch(args).err), (QVector<int>{3, 3, 0, 0}));
    QCOMPARE(closing(batch(args).err), (QVector<int>{3, 3, 3, 0}));

    QFile changed(input + "/r2.jpg");
    // WriteOnly alone would empty the file, and setFileTime() needs it open. Only the time
    // changes, which is enough to make r2.jpg newer than its outputs.
    QVERIFY(changed.open(QIODevice::ReadWrite));
    QVERIFY(changed.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
    changed.close();
    QCOMPARE(closing(batch(args).err), (QVector<int>{3, 3, 2, 0}));
    // A missing export makes its input incomplete.
    QVERIFY(QFile::remove(target + "/r3.tif"));
    // r2 became complete again in the run before, so r3 alone is redone and two are skipped.
    QCOMPARE(closing(batch(args).err), (QVector<int>{3, 3, 2, 0}));
    QVERIFY(QFile::exists(target + "/r3.tif"));
    QCOMPARE(closing(batch(args + QStringList{"--force"}).err), (QVector<int>{3, 3, 0, 0}));
}

// Three shards into one folder write what one batch writes; their summaries
// hold every input once and concatenate to the whole.
void TestBatchCommand::shardsCoverEveryInputOnce()
{
    // The summaries go beside the output folders and not into them, so the trees compared below
    // hold nothing but pictures.
    const QString whole = out(QStringLiteral("unsharded"));
    QCOMPARE(batch({survey, "-o", whole, "--summary", whole + ".csv", "--range", "common", "--jobs",
                    "2"})
                 .exitCode,
             1);
    const QString sharded = out(QStringLiteral("sharded"));
    QByteArray joined;
    for (int k = 0; k < 3; ++k) {
        const QString summary = sharded + QStringLiteral("-%1.csv").arg(k);
        const Run run = batch({survey, "-o", sharded, "--summary", summary, "--range", "common",
                               "--shard", QStringLiteral("%1/3").arg(k)});
        // A shard ends with 1 only if a broken file falls to it, and the test does not fix which
        // shard that is.
        QVERIFY(run.exitCode == 0 || run.exitCode == 1);
        const QByteArray part = FixtureFile::read(summary);
        // Shard 0 alone writes the byte order mark and the header line, so the parts joined in
        // order of k form one valid CSV file.
        QCOMPARE(part.startsWith("\xEF\xBB\xBF"), k == 0);
        QVector<int> counts = closing(run.err);
        // Eight inputs over three shards give 3, 3 and 2. value(0) yields 0 when the closing line
        // is missing, so the comparison fails without reading past the end.
        QCOMPARE(counts.value(0), k < 2 ? 3 : 2); // 8 inputs
        joined += part;
    }
    QCOMPARE(tree(sharded), tree(whole));

    QStringList rows = lines(joined).mid(1);
    // Joined rows come shard by shard, so they are put back in input order by position. The
    // comparison is by number, because as text 10 would come before 2.
    std::sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) {
        return csvFields(a)[0].toInt() < csvFields(b)[0].toInt();
    });
    const QStringList unsharded = lines(FixtureFile::read(whole + ".csv"));
    QCOMPARE(lines(joined).first(), unsharded.first());
    QCOMPARE(rows, unsharded.mid(1));
}

// Outputs that would land outside the folder through links, overwrite an
// input, or be another input's output too are refused, each with its reason;
// the others are written.
void TestBatchCommand::refusesOutputsOutsideOrOverInputs()
{
    const QString input = dir.filePath(QStringLiteral("escape-in"));
    const QString target = out(QStringLiteral("escape"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    // The target has to exist before the batch runs, since two links and an input are placed in it
    // first.
    QVERIFY(QDir().mkpath(target));
    const QByteArray shot = SampleGenerator::generate(3, true, QSize(64, 48));
    for (const char *name : {"ok.jpg", "sub/x.jpg", "dangling.jpg", "twice.jpg", "twice.jpeg"})
        QVERIFY(writeFile(input + QLatin1Char('/') + QLatin1String(name), shot));
    // A folder in OUTDIR that leads outside it, and a link at an output's name
    // to a file that does not exist yet, which a write would create.
    QVERIFY(QFile::link(outside, target + "/sub"));
    QVERIFY(QFile::link(outside + "/made.png", target + "/dangling.png"));
    // A JPEG named like the output it would get, given alone, in OUTDIR itself.
    const QString inOut = target + "/inside.png";
    QVERIFY(writeFile(inOut, shot));

    const Run run = batch({input, inOut, "-o", target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("calidra-cli batch: " + input + "/sub/x.jpg: output " + target +
                              "/sub/x.png would lie outside " + target + "\n"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("calidra-cli batch: " + input + "/dangling.jpg: output " + target +
                              "/dangling.png would lie outside " + target + "\n"),
             qPrintable(run.err));
    // twice.jpeg sorts before twice.jpg, e before g, so it keeps the output and the later input is
    // refused.
    QVERIFY2(run.err.contains("calidra-cli batch: " + input + "/twice.jpg: output " + target +
                              "/twice.png is also the output of " + input + "/twice.jpeg\n"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("calidra-cli batch: " + inOut + ": output " + inOut +
                              " would overwrite an input\n"),
             qPrintable(run.err));
    // The folder gives five inputs and inside.png is the sixth. ok.jpg and twice.jpeg are written,
    // the other four are refused and count as unusable.
    QCOMPARE(closing(run.err), (QVector<int>{6, 2, 0, 4}));
    // Neither link was written through: x.png would have arrived by way of sub, made.png by way of
    // dangling.png.
    QVERIFY(QDir(outside).entryList(QDir::Files).isEmpty());
    QCOMPARE(FixtureFile::read(inOut), shot);
    QVERIFY(QFile::exists(target + "/ok.png"));
    QVERIFY(QFile::exists(target + "/twice.png"));

    // Nor may the summary take an input's place.
    const Run summary = batch({input, "-o", target, "--summary", input + "/ok.jpg"});
    // The whole command is refused with status 2, whereas refused outputs of single inputs give 1
    // and let the rest go on.
    QCOMPARE(summary.exitCode, 2);
    QCOMPARE(FixtureFile::read(input + "/ok.jpg"), shot);
}

// Only temporary names of the outputs given: the output's name, a dot and six
// letters or digits.
void TestBatchCommand::leftoversRemoved()
{
    const QString folder = dir.filePath(QStringLiteral("leftovers"));
    // Only the first two are to go. Each of the others misses the pattern in one way: five
    // characters, a hyphen, seven characters, another output's name, no suffix at all, and an x in
    // place of the dot.
    const QStringList names{"a.png.Ab12Cd",  "a.png.000000", "a.png.Ab12C", "a.png.Ab-2Cd",
                            "a.png.Ab12Cde", "b.png.Ab12Cd", "a.png",       "a.pngxAb12Cd"};
    for (const QString &name : names)
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, "x"));
    // The folder gone does not exist; an output planned there adds nothing to the count and does
    // not stop the removal.
    QCOMPARE(OutputPlan::removeLeftovers({folder + "/a.png", folder + "/gone/c.png"}), 2);
    QStringList kept = QDir(folder).entryList(QDir::Files);
    // Sorts by character code, where the hyphen comes before the digits, so Ab-2Cd stands ahead of
    // Ab12C in the expected list.
    kept.sort();
    QCOMPARE(kept, (QStringList{"a.png", "a.png.Ab-2Cd", "a.png.Ab12C", "a.png.Ab12Cde",
                                "a.pngxAb12Cd", "b.png.Ab12Cd"}));
}

void TestBatchCommand::unusableReasons_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray full = FixtureFile::complete(true);
    // Offsets into the complete fixture, in file order: two pictures, a 4-byte header with 24
    // bytes of matrix, then a 4-byte header with 12 bytes of grey image. That is 12 cells, two
    // bytes each in the matrix and one in the grey image. The rows below cut at these places, so
    // the sums must follow FixtureFile::complete.
    const int matrixAt = FixtureFile::jpeg(16, 40).size() + FixtureFile::jpeg(8, 6).size();
    const int greyAt = matrixAt + 4 + 24;
    const int deviceAt = greyAt + 4 + 12;
    QTest::newRow("complete") << full << QString();
    // An empty reason means usable: a file may end right after its grey image.
    QTest::newRow("no device block") << full.left(deviceAt) << QString();
    QTest::newRow("empty") << QByteArray() << QStringLiteral("empty file");
    QTest::newRow("text") << QByteArray("hello\n") << QStringLiteral("not a JPEG file");
    QTest::newRow("cut in the thermal picture")
        << full.left(100) << QStringLiteral("the file ends before the temperature matrix");
    // Two of the four header bytes remain, so the matrix has no size yet. The next row keeps the
    // header and 10 of 24 data bytes, which gives the other reason.
    QTest::newRow("cut after the photo")
        << full.left(matrixAt + 2) << QStringLiteral("the file ends before the temperature matrix");
    QTest::newRow("cut in the matrix")
        << full.left(matrixAt + 4 + 10) << QStringLiteral("the temperature matrix is cut short");
    QTest::newRow("cut after the matrix")
        << full.left(greyAt + 3) << QStringLiteral("the file ends before the grey image");
    QTest::newRow("cut in the grey image")
        << full.left(greyAt + 4 + 5) << QStringLiteral("the grey image is cut short");
    // The new header gives one side as 0 and the old cells are dropped with the old header, so the
    // grey image follows directly and the empty matrix is the only thing wrong.
    QTest::newRow("empty matrix") << full.left(matrixAt) + FixtureFile::header(0, 7) +
                                         full.mid(greyAt)
                                  << QStringLiteral("the temperature matrix is empty");
    QTest::newRow("empty grey image")
        << full.left(greyAt) + FixtureFile::header(0, 0) + full.mid(deviceAt)
        << QStringLiteral("the grey image is empty");
    // Swaps the 16 x 40 picture for a 16 x 20 one. The old picture is skipped by its encoded
    // length, so everything after it stays as it was.
    QTest::newRow("thermal picture too short to crop")
        << FixtureFile::jpeg(16, 20) + full.mid(FixtureFile::jpeg(16, 40).size())
        << QStringLiteral("the thermal picture cannot be decoded");
}

void TestBatchCommand::unusableReasons()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = dir.filePath(QStringLiteral("reason.jpg"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(unusableReason(path, ParseTools::parseFile(path)), reason);
    // Nothing was parsed here, so the reason has to come from the path alone.
    QCOMPARE(unusableReason(dir.filePath("no-such.jpg"), ParseEntiy()),
             QStringLiteral("no such file"));
}

// Not a terminal: no bar, only the closing line for a short batch; --quiet
// keeps stderr empty when every file is usable.
void TestBatchCommand::progress()
{
    // site-a holds only usable files, so there is no reason to report and the single newline
    // belongs to the closing line.
    const Run plain = batch({survey + "/site-a", "-o", out("progress")});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY(!plain.err.contains(QLatin1Char('\r')));
    QCOMPARE(plain.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(closing(plain.err), (QVector<int>{3, 3, 0, 0}));

    const Run quiet = batch({survey + "/site-a", "-o", out("quiet"), "--quiet"});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.err, QString());
    // Quiet affects the messages only; the three pictures are still written.
    QCOMPARE(tree(out("quiet")).size(), 3);
}

void TestBatchCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("args"); // IN and OUT stand for the survey and a fresh folder

    QTest::newRow("no input") << QStringList{"-o", "OUT"};
    QTest::newRow("no -o") << QStringList{"IN"};
    QTest::newRow("jobs 0") << QStringList{"IN", "-o", "OUT", "--jobs", "0"};
    QTest::newRow("jobs not a number") << QStringList{"IN", "-o", "OUT", "--jobs", "two"};
    QTest::newRow("jobs beyond the limit") << QStringList{"IN", "-o", "OUT", "--jobs", "1025"};
    // Shards count from 0, so 2/3 is the last of three and 3/3 is one too far.
    QTest::newRow("shard K = N") << QStringList{"IN", "-o", "OUT", "--shard", "3/3"};
    QTest::newRow("shard of none") << QStringList{"IN", "-o", "OUT", "--shard", "0/0"};
    QTest::newRow("shard without N") << QStringList{"IN", "-o", "OUT", "--shard", "1"};
    QTest::newRow("shard negative") << QStringList{"IN", "-o", "OUT", "--shard", "-1/3"};
    QTest::newRow("export png") << QStringList{"IN", "-o", "OUT", "--export", "png"};
    QTest::newRow("range upside down") << QStringList{"IN", "-o", "OUT", "--range", "9:1"};
    QTest::newRow("range nonsense") << QStringList{"IN", "-o", "OUT", "--range", "hot"};
    QTest::newRow("unit unknown") << QStringList{"IN", "-o", "OUT", "--unit", "x"};
    QTest::newRow("palette 5") << QStringList{"IN", "-o", "OUT", "--palette", "5"};
    QTest::newRow("shape without summary") << QStringList{"IN", "-o", "OUT", "--rect", "1,1,4,4"};
    // Unlike the row above, this one has a summary, so the missing fourth number is what is wrong.
    // OUT.csv becomes a path beside the target, where usageErrors checks that no file was made.
    QTest::newRow("malformed shape")
        << QStringList{"IN", "-o", "OUT", "--summary", "OUT.csv", "--rect", "1,1,4"};
    QTest::newRow("legend") << QStringList{"IN", "-o", "OUT", "--range", "0:9", "--legend"};
}

// Usage errors: status 2, one line naming the option, nothing written.
void TestBatchCommand::usageErrors()
{
    QFETCH(QStringList, args);
    // Shared by all rows, which works because none of them may create it. No other test may use
    // this name.
    const QString target = out(QStringLiteral("refused"));
    // QFETCH gave a copy, so the row's own data stays as it was. Replacing just the first three
    // characters turns OUT into the target and OUT.csv into the target's name with .csv.
    for (QString &a : args) {
        if (a == QLatin1String("IN"))
            a = survey;
        else if (a.startsWith(QLatin1String("OUT")))
            a.replace(0, 3, target);
    }
    const Run run = batch(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("calidra-cli batch: ") && run.err.count('\n') == 1,
             qPrintable(run.err));
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(target + ".csv"));
}

// Sets up a QCoreApplication, so the test runs without a display; QImage and QImageReader work
// without one.
QTEST_GUILESS_MAIN(TestBatchCommand)
#include "tst_batchcommand.moc"
