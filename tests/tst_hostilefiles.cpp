// Files whose headers claim far more than they hold: the reader must refuse
// them at once, reading and allocating no more than the file really carries
// plus the pictures the budget admits. Large files are sparse and made here.
#include "fixturefile.h"
#include "imagebudget.h"
#include "logcapture.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "samplelayout.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char **environ;

using F = FixtureFile;

namespace {

constexpr qint64 MiB = 1024 * 1024;
// What a parse may use beyond the bytes it holds and the pictures it decodes.
constexpr qint64 Slack = 64 * MiB;
// Reads a test process makes besides the file: /proc, plugins, libraries.
constexpr qint64 ReadSlack = 8 * MiB;
constexpr char BudgetVariable[] = "CALIDRA_MAX_IMAGE_MB";

enum class Field { ThermalFrame, PhotoFrame, TempHeader, GreyHeader, DeviceLength, ThermalStream };
enum class Setting { Default, Environment, Option };

// A value from /proc/self/<file>, "key: value [kB]", in bytes.
qint64 procValue(const char *file, const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.startsWith(key + ':'))
            continue;
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        const qint64 value = parts.value(0).toLongLong();
        return parts.value(1) == "kB" ? value * 1024 : value;
    }
    return -1;
}

// Starts a new peak so that VmHWM tells the peak of what follows.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

struct ChildRun
{
    int status = -1;
    QByteArray out;
    QByteArray err;
    qint64 peak = 0; // the child's own maximum resident set, bytes
    qint64 ms = 0;
};

// calidra-cli with its output in files, waited for with wait4 so that the
// peak memory is the child's own.
ChildRun runCli(const QStringList &args, const QString &dir, const QByteArray &budget = {})
{
    ChildRun run;
    const QByteArray cli = qEnvironmentVariable("CALIDRA_CLI").toLocal8Bit();
    const QByteArray outPath = QFile::encodeName(dir + "/cli.out");
    const QByteArray errPath = QFile::encodeName(dir + "/cli.err");

    QList<QByteArray> argStore{cli};
    for (const QString &a : args)
        argStore << a.toLocal8Bit();
    QVector<char *> argv;
    for (QByteArray &a : argStore)
        argv << a.data();
    argv << nullptr;

    QList<QByteArray> envStore;
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith(QByteArray(BudgetVariable) + '='))
            envStore << QByteArray(*e);
    if (!budget.isNull())
        envStore << QByteArray(BudgetVariable) + '=' + budget;
    QVector<char *> envp;
    for (QByteArray &e : envStore)
        envp << e.data();
    envp << nullptr;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The child's peak starts from what this process holds now.
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, cli.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int wstatus = 0;
    rusage usage{};
    if (wait4(pid, &wstatus, 0, &usage) != pid)
        return run;
    run.ms = timer.elapsed();
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.peak = qint64(usage.ru_maxrss) * 1024;
    QFile out(QFile::decodeName(outPath));
    if (out.open(QIODevice::ReadOnly))
        run.out = out.readAll();
    QFile err(QFile::decodeName(errPath));
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    return run;
}

void setFrameSize(QByteArray &file, int marker, int width, int height)
{
    file[marker + SampleLayout::FrameHeightOffset] = char(height >> 8);
    file[marker + SampleLayout::FrameHeightOffset + 1] = char(height);
    file[marker + SampleLayout::FrameWidthOffset] = char(width >> 8);
    file[marker + SampleLayout::FrameWidthOffset + 1] = char(width);
}

QByteArray encoded(const QImage &image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray trailer()
{
    return F::header(4, 3) + F::matrix(4, 3) + F::header(4, 3) + F::grey(4, 3) + F::i32(104) +
           F::deviceBody();
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void throughTheCommandLine_data();
    void throughTheCommandLine();
    void throughTheReader_data();
    void throughTheReader();
    void budgetEdges_data();
    void budgetEdges();
    void settingPrecedence();

private:
    void hostileFiles_data();
    QString rowFile(qint64 &held, qint64 &bound);
    // Writes head and extends the file to size without writing the rest.
    QString sparseFile(const QString &name, const QByteArray &head, qint64 size);

    QTemporaryDir dir;
    QByteArray sample;
    SampleLayout layout{QByteArray()};
    bool sparseFiles = false;
    qint64 basePeak = 0; // calidra-cli reading the sample itself
};

QString TestHostileFiles::sparseFile(const QString &name, const QByteArray &head, qint64 size)
{
    const QString path = F::write(dir.path(), name, head);
    QFile file(path);
    if (size > head.size() && !file.resize(size))
        return QString();
    return path;
}

void TestHostileFiles::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("CALIDRA_CLI")), "CALIDRA_CLI is not set");
    QVERIFY(dir.isValid());
    ImageBudget::setMiB(-1);
    qunsetenv(BudgetVariable);
    sample = SampleGenerator::generate(1, true);
    layout = SampleLayout(sample);
    QVERIFY(layout.isComplete() && layout.photoFrame > 0 && layout.thermalFrame > 0);

    // The large files need a file system that keeps holes unwritten.
    const QString probe = sparseFile("probe", QByteArray("x"), 9 * 1024 * MiB);
    struct stat st
    {
    };
    sparseFiles = !probe.isEmpty() && ::stat(QFile::encodeName(probe).constData(), &st) == 0 &&
                  qint64(st.st_blocks) * 512 < MiB &&
                  QStorageInfo(dir.path()).bytesAvailable() > 256 * MiB;
    QFile::remove(probe);

    const ChildRun base = runCli({"info", F::write(dir.path(), "sample.jpg", sample)}, dir.path());
    QCOMPARE(base.status, 0);
    basePeak = base.peak;
    qInfo("calidra-cli info on the %d-byte sample: peak %lld MiB", int(sample.size()),
          basePeak / MiB);
}

void TestHostileFiles::hostileFiles_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("a"); // width, or the length field
    QTest::addColumn<int>("b"); // height
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<int>("budget"); // MiB, -1 for the default
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("lastMessage");

    const auto row = [](const char *name, Field field, int a, int b, qint64 size, bool valid,
                        const QString &reason, const QString &last, int budget = -1,
                        Setting setting = Setting::Default) {
        QTest::newRow(name) << int(field) << a << b << size << budget << int(setting) << valid
                            << reason << last;
    };
    // The decoder fills what the stream lacks, so a picture within the
    // budget gives a usable file.
    row("thermal frame 8000 x 8000", Field::ThermalFrame, 8000, 8000, 0, true, "", "文件解析完成");
    row("thermal frame 20000 x 20000", Field::ThermalFrame, 20000, 20000, 0, false,
        "thermal picture 20000 x 20000 needs 1526 MiB, above the 256 MiB budget",
        "现场照片超出内存预算： 20000 x 20000 需要 1526 MiB，预算 256 MiB");
    row("thermal frame 32767 x 32767", Field::ThermalFrame, 32767, 32767, 0, false,
        "thermal picture 32767 x 32767 needs 4096 MiB, above the 256 MiB budget",
        "现场照片超出内存预算： 32767 x 32767 需要 4096 MiB，预算 256 MiB");
    row("photo frame 8000 x 8000", Field::PhotoFrame, 8000, 8000, 0, true, "", "文件解析完成");
    row("photo frame 20000 x 20000", Field::PhotoFrame, 20000, 20000, 0, false,
        "visible photo 20000 x 20000 needs 1526 MiB, above the 256 MiB budget",
        "可见光照片超出内存预算： 20000 x 20000 需要 1526 MiB，预算 256 MiB");
    row("temperature header 65535 x 65535 in 8.6 GB", Field::TempHeader, 65535, 65535, 8600000000LL,
        false, "temperature matrix of 8589672450 bytes is more than", "温度数据读取异常");
    // 2 x w x h just over 2^31, with every announced byte present.
    row("temperature header 46341 x 23171", Field::TempHeader, 46341, 23171,
        2LL * 46341 * 23171 + MiB, false, "temperature matrix of 2147534622 bytes is more than",
        "温度数据读取异常");
    row("grey header 65535 x 65535", Field::GreyHeader, 65535, 65535, 65535LL * 65535 + MiB, false,
        "grey image of 4294836225 bytes is more than", "读取灰度图数据出错");
    // A short device block leaves the rest of the file usable.
    row("device length 0x7FFFFFFF", Field::DeviceLength, 0x7FFFFFFF, 0, 0x7FFFFFFFLL + MiB, true,
        "device information of 2147483643 bytes is more than", "读取设备信息错误");

    row("thermal frame 8000 x 8000, budget 200 by option", Field::ThermalFrame, 8000, 8000, 0,
        false, "thermal picture 8000 x 8000 needs 245 MiB, above the 200 MiB budget",
        "现场照片超出内存预算： 8000 x 8000 需要 245 MiB，预算 200 MiB", 200, Setting::Option);
    row("photo frame 8000 x 8000, budget 200 by environment", Field::PhotoFrame, 8000, 8000, 0,
        false, "visible photo 8000 x 8000 needs 245 MiB, above the 200 MiB budget",
        "可见光照片超出内存预算： 8000 x 8000 需要 245 MiB，预算 200 MiB", 200,
        Setting::Environment);
    row("thermal frame 8200 x 8200, just over the default", Field::ThermalFrame, 8200, 8200, 0,
        false, "thermal picture 8200 x 8200 needs 257 MiB, above the 256 MiB budget",
        "现场照片超出内存预算： 8200 x 8200 需要 257 MiB，预算 256 MiB");
    row("thermal frame 8200 x 8200, budget raised to 257", Field::ThermalFrame, 8200, 8200, 0, true,
        "", "文件解析完成", 257, Setting::Environment);
    // Past what a byte array holds, the scan for the end pair must stop
    // rather than abort the program; held in memory it is only the file.
    row("thermal stream without end, 2.2 GB", Field::ThermalStream, 0, 0, 2200 * MiB, false,
        "thermal picture stream has no end within", "现场照片读取错误");
}

// The file of one row, and what the reader may hold of it: the bytes really
// written, or all of a stream it has to scan, plus the pictures the budget
// admits.
QString TestHostileFiles::rowFile(qint64 &held, qint64 &bound)
{
    QFETCH(int, field);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(qint64, fileSize);
    QFETCH(bool, valid);

    QByteArray head = sample;
    qint64 decoded = 0;
    switch (Field(field)) {
    case Field::ThermalFrame:
        setFrameSize(head, layout.thermalFrame, a, b);
        decoded = valid ? ImageBudget::imageBytes(QSize(a, b), QImage::Format_RGB32) : 0;
        break;
    case Field::PhotoFrame:
        setFrameSize(head, layout.photoFrame, a, b);
        decoded = valid ? ImageBudget::imageBytes(QSize(a, b), QImage::Format_RGB32) : 0;
        break;
    case Field::TempHeader:
        head = sample.left(layout.tempHeader) + F::header(a, b);
        break;
    case Field::GreyHeader:
        head = sample.left(layout.greyHeader) + F::header(a, b);
        break;
    case Field::DeviceLength:
        head = sample.left(layout.deviceLength) + F::i32(a);
        break;
    case Field::ThermalStream:
        head = QByteArray("\xFF\xD8\xFF\xE0", 4);
        break;
    }
    const qint64 size = qMax<qint64>(fileSize, head.size());
    held = Field(field) == Field::ThermalStream ? size : head.size();
    bound = held + decoded + Slack;
    return sparseFile(QTest::currentDataTag(), head, size);
}

void TestHostileFiles::throughTheCommandLine_data()
{
    hostileFiles_data();
}

// Run first, while this process is small: a child's peak as wait4 reports it
// starts from what its parent held when it was spawned.
void TestHostileFiles::throughTheCommandLine()
{
    QFETCH(int, field);
    QFETCH(qint64, fileSize);
    QFETCH(int, budget);
    QFETCH(int, setting);
    QFETCH(bool, valid);
    QFETCH(QString, reason);

    if (fileSize > 0 && !sparseFiles)
        QSKIP("this file system cannot hold large sparse files");
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's realloc copies where the C library's moves pages:
    // scanning 2 GiB takes minutes there. The normal build runs it.
    if (Field(field) == Field::ThermalStream)
        QSKIP("too slow under AddressSanitizer");
#else
    Q_UNUSED(field);
#endif
    qint64 held = 0;
    qint64 bound = 0;
    const QString path = rowFile(held, bound);
    QVERIFY(!path.isEmpty());

    QStringList args{"info", path};
    QByteArray budgetText;
    if (Setting(setting) == Setting::Option)
        args.prepend(QStringLiteral("--max-image-mb=%1").arg(budget));
    else if (Setting(setting) == Setting::Environment)
        budgetText = QByteArray::number(budget);
    const ChildRun run = runCli(args, dir.path(), budgetText);
    QFile::remove(path);
    qInfo("calidra-cli info: exit %d, %lld ms, peak %lld MiB (bound %lld MiB above the sample's "
          "%lld MiB)",
          run.status, run.ms, run.peak / MiB, bound / MiB, basePeak / MiB);
    QCOMPARE(run.status, valid ? 0 : 1);
    const QString err = QString::fromUtf8(run.err);
    if (reason.isEmpty())
        QVERIFY2(!err.contains("calidra-cli info:"), qPrintable(err));
    else
        QVERIFY2(err.contains(QStringLiteral("calidra-cli info: %1: %2").arg(path, reason)),
                 qPrintable(err));
    QCOMPARE(QJsonDocument::fromJson(run.out).object().value("valid").toBool(), valid);
    QVERIFY2(run.peak < basePeak + bound, qPrintable(QString("peak %1 MiB").arg(run.peak / MiB)));
}

void TestHostileFiles::throughTheReader_data()
{
    hostileFiles_data();
}

void TestHostileFiles::throughTheReader()
{
    QFETCH(int, field);
    QFETCH(qint64, fileSize);
    QFETCH(int, budget);
    QFETCH(bool, valid);
    QFETCH(QString, reason);
    QFETCH(QString, lastMessage);

    if (fileSize > 0 && !sparseFiles)
        QSKIP("this file system cannot hold large sparse files");
    // The long scan is covered by the command line and by the section
    // limit's own test.
    if (Field(field) == Field::ThermalStream)
        QSKIP("covered through the command line");
    qint64 held = 0;
    qint64 bound = 0;
    const QString path = rowFile(held, bound);
    QVERIFY(!path.isEmpty());

    ImageBudget::setMiB(budget);
    const qint64 rcharBefore = procValue("io", "rchar");
    const qint64 rssBefore = procValue("status", "VmRSS");
    const bool peakReset = resetPeak();
    QElapsedTimer timer;
    timer.start();
    ParseEntiy e;
    QStringList messages;
    {
        const LogCapture log;
        e = ParseTools::parseFile(path);
        messages = log.messages();
    }
    const qint64 ms = timer.elapsed();
    const qint64 growth = procValue("status", "VmHWM") - rssBefore;
    const qint64 readBytes = procValue("io", "rchar") - rcharBefore;
    ImageBudget::setMiB(-1);
    QFile::remove(path);
    qInfo("reader: %lld ms, read %lld KiB, peak growth %lld MiB (bound %lld MiB)", ms,
          readBytes / 1024, growth / MiB, bound / MiB);

    QCOMPARE(e.isValid(), valid);
    QCOMPARE(messages.value(messages.size() - 1), lastMessage);
    if (reason.isEmpty())
        QVERIFY2(e.failure.isEmpty(), qPrintable(e.failure));
    else
        QVERIFY2(e.failure.contains(reason), qPrintable(e.failure));
    // Bytes read: the file's real contents at most, never the sections it
    // only announces.
    QVERIFY2(readBytes >= 0 && readBytes < held + ReadSlack,
             qPrintable(QString("read %1 bytes").arg(readBytes)));
    if (peakReset)
        QVERIFY2(growth < bound, qPrintable(QString("peak grew %1 MiB").arg(growth / MiB)));
}

void TestHostileFiles::budgetEdges_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty when the file is read whole

    QImage rgb(512, 512, QImage::Format_RGB32);
    rgb.fill(qRgb(200, 80, 20));
    QImage grey(1024, 1024, QImage::Format_Grayscale8);
    grey.fill(90);
    const QByteArray thermal = F::jpeg(16, 40);

    // At a budget of 1 MiB: 512 x 512 at 4 bytes a pixel is exactly 1 MiB.
    QTest::newRow("thermal 512 x 512, at the budget")
        << encoded(rgb, false) + trailer() << QString();
    QTest::newRow("thermal 512 x 513, one row over")
        << encoded(rgb.copy(0, 0, 512, 513), false) + trailer()
        << "thermal picture 512 x 513 needs 2 MiB, above the 1 MiB budget";
    QTest::newRow("photo 512 x 512, at the budget")
        << thermal + encoded(rgb, false) + trailer() << QString();
    QTest::newRow("photo 511 x 513, four bytes under")
        << thermal + encoded(rgb.copy(0, 0, 511, 513), false) + trailer() << QString();
    QTest::newRow("photo 512 x 513, one row over")
        << thermal + encoded(rgb.copy(0, 0, 512, 513), false) + trailer()
        << "visible photo 512 x 513 needs 2 MiB, above the 1 MiB budget";
    // A grey stream decodes to one byte a pixel.
    QTest::newRow("grey thermal 1024 x 1024, at the budget")
        << encoded(grey, false) + trailer() << QString();
    QTest::newRow("grey thermal 1024 x 1025, one row over")
        << encoded(grey.copy(0, 0, 1024, 1025), false) + trailer()
        << "thermal picture 1024 x 1025 needs 2 MiB, above the 1 MiB budget";
    // A progressive stream makes the decoder keep every coefficient as well.
    QTest::newRow("baseline photo 512 x 320")
        << thermal + encoded(rgb.copy(0, 0, 512, 320), false) + trailer() << QString();
    QTest::newRow("progressive photo 512 x 320")
        << thermal + encoded(rgb.copy(0, 0, 512, 320), true) + trailer()
        << "visible photo 512 x 320 needs 2 MiB, above the 1 MiB budget";
}

void TestHostileFiles::budgetEdges()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const bool valid = reason.isEmpty();
    const QString path = F::write(dir.path(), QTest::currentDataTag(), bytes);

    ImageBudget::setMiB(1);
    const ParseEntiy e = ParseTools::parseFile(path);
    ImageBudget::setMiB(-1);
    QCOMPARE(e.isValid(), valid);
    QCOMPARE(e.failure, reason);
    if (!valid) // refused pictures are never decoded, and reading stops there
        QVERIFY(e.cameraImage.isNull() && e.tempData.isEmpty());
    QVERIFY(ParseTools::parseFile(path).isValid()); // the default admits them all

    const ChildRun byOption = runCli({"--max-image-mb", "1", "info", path}, dir.path());
    const ChildRun byEnvironment = runCli({"info", path}, dir.path(), "1");
    for (const ChildRun &run : {byOption, byEnvironment}) {
        QCOMPARE(run.status, valid ? 0 : 1);
        if (valid)
            QVERIFY(!run.err.contains("calidra-cli info:"));
        else
            QCOMPARE(QString::fromUtf8(run.err).trimmed(),
                     QStringLiteral("calidra-cli info: %1: %2").arg(path, reason));
    }
}

void TestHostileFiles::settingPrecedence()
{
    QImage rgb(512, 513, QImage::Format_RGB32);
    rgb.fill(Qt::blue);
    const QString path = F::write(dir.path(), "over.jpg", encoded(rgb, false) + trailer());

    // The option wins over the environment, which wins over the default.
    QCOMPARE(runCli({"info", path}, dir.path(), "1").status, 1);
    QCOMPARE(runCli({"--max-image-mb", "2", "info", path}, dir.path(), "1").status, 0);
    QCOMPARE(runCli({"info", "--max-image-mb=1", path}, dir.path(), "2").status, 1);
    QCOMPARE(runCli({"--max-image-mb", "0", "info", path}, dir.path(), "1").status, 0); // no limit
    // A setting that is not a number of MiB: the environment is ignored, the
    // option is a usage error.
    QCOMPARE(runCli({"info", path}, dir.path(), "lots").status, 0);
    for (const QStringList &bad : {QStringList{"--max-image-mb", "-1", "info", path},
                                   QStringList{"--max-image-mb=big", "info", path},
                                   QStringList{"info", path, "--max-image-mb"}}) {
        const ChildRun run = runCli(bad, dir.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err.count('\n'), 1);
    }

    // In this process: the setter overrides the environment until reset.
    qputenv(BudgetVariable, "1");
    QCOMPARE(ImageBudget::mib(), 1);
    QVERIFY(!ParseTools::parseFile(path).isValid());
    ImageBudget::setMiB(2);
    QVERIFY(ParseTools::parseFile(path).isValid());
    ImageBudget::setMiB(-1);
    QCOMPARE(ImageBudget::bytes(), MiB);
    qunsetenv(BudgetVariable);
    QCOMPARE(ImageBudget::mib(), ImageBudget::DefaultMiB);
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
