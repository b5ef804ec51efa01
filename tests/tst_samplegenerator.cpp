/*
 * Checks that generated thermal files parse back to consistent values, that the same arguments
 * give the same bytes, and that the command line tool writes those bytes too. The tests read a
 * file back through the parser and work out the hottest and coldest cell, the grey scale and the
 * colours anew from what it returns, instead of asking the generator. Files go to one temporary
 * directory shared by the tests. The two tests that start the tool skip themselves when its path
 * is not set; the others run without it.
 */
#include "colortables.h"
#include "fixturefile.h"
#include "parsetools.h"
#include "samplegenerator.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The frame used when none is given, as shippedSampleUnchanged checks by passing it explicitly.
// The device block counts its points on this grid for other frame sizes too.
constexpr int W = SampleGenerator::FrameWidth;
constexpr int H = SampleGenerator::FrameHeight;

// Reads one temperature, low byte first, from a matrix stored row by row. The uchar casts stop a
// byte above 7F from spreading its sign: 38 FF becomes 0xFF38, which as qint16 is -200. x and y
// must lie inside the matrix.
qint16 cell(const ParseEntiy &e, int x, int y)
{
    const int i = 2 * (y * e.tempWidth + x);
    return qint16(quint16(uchar(e.tempData[i])) | quint16(uchar(e.tempData[i + 1])) << 8);
}

// True only when the file opened and took every byte, so callers can wrap it in QVERIFY.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Everything behind the pictures: matrix, grey image and device block.
QByteArray tail(const QByteArray &file, bool withPhoto)
{
    // FF D9 is the JPEG end marker, and the first one closes the thermal picture. The second
    // search starts 3 bytes into the photo, past its opening FF D8 FF. Both rely on the pair not
    // turning up earlier, inside a picture's headers.
    const int thermalEnd = file.indexOf("\xFF\xD9") + 2;
    const int end = withPhoto ? file.indexOf("\xFF\xD9", thermalEnd + 3) + 2 : thermalEnd;
    return file.mid(end);
}

} // namespace

class TestSampleGenerator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void deterministic();
    void shippedSampleUnchanged();
    void otherFrameSizes();
    void photoOfItsOwnSize();
    void cliWrites();
    void cliRejects_data();
    void cliRejects();

private:
    // Also the tool's working directory in cliRejects, so relative names lead here.
    QTemporaryDir dir;
    // Empty when the environment does not name the tool.
    QString cli;
};

void TestSampleGenerator::initTestCase()
{
    QVERIFY(dir.isValid());
    // An unset variable is no reason to skip here: that would take the generator's own tests
    // along, and they do not need the tool.
    cli = QString::fromLocal8Bit(qgetenv("CALIDRA_CLI"));
}

void TestSampleGenerator::roundTrip_data()
{
    // A row's value must have exactly its column's type, hence the u on the seeds. The rows
    // include both ends of the 32-bit range.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withPhoto");
    QTest::newRow("seed 1 with photo") << 1u << true;
    QTest::newRow("seed 1 without photo") << 1u << false;
    QTest::newRow("seed 0") << 0u << true;
    QTest::newRow("seed 7 without photo") << 7u << false;
    QTest::newRow("largest seed") << 4294967295u << true;
}

void TestSampleGenerator::roundTrip()
{
    QFETCH(quint32, seed);
    QFETCH(bool, withPhoto);
    // Seed 1 occurs with and without photo, so both values go into the name.
    const QString path = dir.filePath(QStringLiteral("round-%1-%2.jpg").arg(seed).arg(withPhoto));
    QVERIFY(writeFile(path, SampleGenerator::generate(seed, withPhoto)));

    const ParseEntiy e = ParseTools::parseFile(path);
    QVERIFY(e.isValid());
    // The thermal picture has 26 rows fewer than the matrix. The colour check below starts at
    // matrix row 13, so 13 rows are missing at the top and 13 at the bottom.
    QCOMPARE(e.thermalImage.size(), QSize(W, H - 26));
    if (withPhoto)
        QCOMPARE(e.cameraImage.size(),
                 QSize(SampleGenerator::PhotoWidth, SampleGenerator::PhotoHeight));
    else
        QVERIFY(e.cameraImage.isNull());
    QCOMPARE(e.tempWidth, W);
    QCOMPARE(e.tempHeight, H);
    QCOMPARE(e.tempData.size(), 2 * W * H);
    QCOMPARE(e.greyWidth, W);
    QCOMPARE(e.greyHeight, H);
    QCOMPARE(e.greyData.size(), W * H);

    const IrInfo &i = e.info;
    QCOMPARE(i.infoLength, 104);
    QVERIFY(!i.infoText1.isEmpty());
    QVERIFY(!i.infoText2.isEmpty());
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // fromString gives an invalid date when the text does not fit the format, so this checks both
    // the layout and the date itself.
    QVERIFY2(QDateTime::fromString(i.captureTime, format).isValid(), qPrintable(i.captureTime));
    QCOMPARE(i.emissivity, 95u);
    QVERIFY(i.colorLut >= 0 && i.colorLut < ColorLutCount);
    QCOMPARE(i.deviceUnit, 0);
    QCOMPARE(i.fuseRate, 50);

    // The camera's points must be the matrix's: centre cell, first hottest and
    // first coldest cell in reading order.
    int maxAt = 0, minAt = 0;
    // k % W is the column and k / W the row. Both comparisons are strict, so of several equal
    // cells the earliest stays; with >= the last would win and a tie would no longer match the
    // device block.
    for (int k = 1; k < W * H; ++k) {
        if (cell(e, k % W, k / W) > cell(e, maxAt % W, maxAt / W))
            maxAt = k;
        if (cell(e, k % W, k / W) < cell(e, minAt % W, minAt / W))
            minAt = k;
    }
    const IrFeat &f = i.feat;
    QCOMPARE(int(f.spotPoint.x), W / 2);
    QCOMPARE(int(f.spotPoint.y), H / 2);
    QCOMPARE(f.spotPoint.temp, qint32(cell(e, W / 2, H / 2)));
    QCOMPARE(int(f.maxPoint.x), maxAt % W);
    QCOMPARE(int(f.maxPoint.y), maxAt / W);
    QCOMPARE(f.maxPoint.temp, qint32(cell(e, maxAt % W, maxAt / W)));
    QCOMPARE(int(f.minPoint.x), minAt % W);
    QCOMPARE(int(f.minPoint.y), minAt / W);
    QCOMPARE(f.minPoint.temp, qint32(cell(e, minAt % W, minAt / W)));

    // A believable room: hot machinery, a cold object, a background near 22 degrees.
    QVERIFY2(f.maxPoint.temp > 550 && f.maxPoint.temp < 850,
             qPrintable(QString::number(f.maxPoint.temp)));
    QVERIFY2(f.minPoint.temp > 0 && f.minPoint.temp < 100,
             qPrintable(QString::number(f.minPoint.temp)));
    // Temperatures are in tenths of a degree: the hottest must lie between 55 and 85 degrees, the
    // coldest between 0 and 10, the centre between 18 and 27.
    QVERIFY(f.spotPoint.temp > 180 && f.spotPoint.temp < 270);

    // The bounds just checked keep this at 551 - 99 = 452 or more, so the division below cannot
    // meet a zero.
    const int span = f.maxPoint.temp - f.minPoint.temp;
    for (int k = 0; k < W * H; ++k) {
        // The coldest cell maps to 0 and the hottest to 255, with halves rounded up. At a span of
        // 600, a cell 150 above the minimum gives 63.75 and so grey 64.
        const double exact = (cell(e, k % W, k / W) - f.minPoint.temp) * 255.0 / span;
        if (uchar(e.greyData[k]) != int(std::floor(exact + 0.5)))
            QFAIL(qPrintable(QStringLiteral("grey %1 at cell %2, expected %3")
                                 .arg(uchar(e.greyData[k]))
                                 .arg(k)
                                 .arg(exact)));
    }

    // The picture is the grey image through the file's palette; JPEG blurs
    // the odd pixel, so compare on average over the scene rows.
    const ColorLutPalette &lut = colorLutTable[std::size_t(i.colorLut)];
    const QImage thermal = e.thermalImage.convertToFormat(QImage::Format_RGB32);
    qint64 error = 0;
    // Row 0 of the picture is row 13 of the grey image, hence the offset in the lookup.
    for (int y = 0; y < thermal.height(); ++y) {
        for (int x = 0; x < W; ++x) {
            const ColorLutEntry &want = lut[uchar(e.greyData[(y + 13) * W + x])];
            const QRgb got = thermal.pixel(x, y);
            error += std::abs(qRed(got) - want[0]) + std::abs(qGreen(got) - want[1]) +
                     std::abs(qBlue(got) - want[2]);
        }
    }
    // The 3 counts the colour channels, so the limit of 6 is the average difference per channel on
    // a scale of 0 to 255.
    const double mean = double(error) / (3.0 * thermal.width() * thermal.height());
    QVERIFY2(mean < 6.0, qPrintable(QString::number(mean)));
}

void TestSampleGenerator::deterministic()
{
    const QByteArray one = SampleGenerator::generate(5, true);
    QVERIFY(!one.isEmpty());
    QCOMPARE(SampleGenerator::generate(5, true), one);
    // Guards against a generator that ignores its seed, which would pass the comparison above.
    QVERIFY(SampleGenerator::generate(6, true) != one);

    // The photo is extra: leaving it out must not change the scene's values.
    const QByteArray bare = SampleGenerator::generate(5, false);
    QVERIFY(bare.size() < one.size());
    // The flag tells tail() whether to step over one picture or two; what follows them must agree
    // byte for byte.
    QCOMPARE(tail(bare, false), tail(one, true));
    // Two size headers, two bytes per matrix cell, one per grey cell, and the device block. At 240
    // x 320 that is 4 + 153600 + 4 + 76800 + 104 = 230512.
    QCOMPARE(tail(one, true).size(), 4 + 2 * W * H + 4 + W * H + 104);
}

void TestSampleGenerator::shippedSampleUnchanged()
{
    // The path is joined from two adjacent literals at compile time, so the macro must expand to a
    // string literal.
    const QByteArray shipped = FixtureFile::read(QStringLiteral(CALIDRA_SAMPLES_DIR "/sample.jpg"));
    QVERIFY(!shipped.isEmpty());
    // Byte equality covers the compressed pictures as well, so a change in their encoding fails
    // here just as a change of the scene does.
    QCOMPARE(SampleGenerator::generate(1, true), shipped);
    QCOMPARE(SampleGenerator::generate(1, true, QSize(W, H)), shipped);
}

void TestSampleGenerator::otherFrameSizes()
{
    const QSize frame(640, 512);
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    QVERIFY(writeFile(path, SampleGenerator::generate(3, true, frame)));
    const ParseEntiy e = ParseTools::parseFile(path);
    QVERIFY(e.isValid());
    // The 26 missing rows do not scale with the frame: 512 - 26 = 486. The photo does, at twice
    // the frame in each direction.
    QCOMPARE(e.thermalImage.size(), QSize(640, 512 - 26));
    QCOMPARE(e.cameraImage.size(), QSize(1280, 1024));
    QCOMPARE(QSize(e.tempWidth, e.tempHeight), frame);
    QCOMPARE(QSize(e.greyWidth, e.greyHeight), frame);

    // The same scene, stretched: as hot and as cold as on the usual frame,
    // and the hottest cell reported on the device's 240 x 320 grid.
    int maxAt = 0;
    for (int k = 1; k < 640 * 512; ++k)
        if (cell(e, k % 640, k / 640) > cell(e, maxAt % 640, maxAt / 640))
            maxAt = k;
    const IrFeat &f = e.info.feat;
    QCOMPARE(f.maxPoint.temp, qint32(cell(e, maxAt % 640, maxAt / 640)));
    // Evaluated from left to right, so the multiplication comes before the division cuts off the
    // fraction. With W at 240, column 333 gives 333 * 240 / 640 = 124; dividing 240 by 640 first
    // would give 0.
    QCOMPARE(int(f.maxPoint.x), maxAt % 640 * W / 640);
    QCOMPARE(int(f.maxPoint.y), maxAt / 640 * H / 512);
    QCOMPARE(int(f.spotPoint.x), W / 2);
    QVERIFY(f.maxPoint.temp > 550 && f.maxPoint.temp < 850);
    QVERIFY(f.minPoint.temp > 0 && f.minPoint.temp < 100);

    // A refused size gives an empty array, not a frame cut to fit. The cases go wrong by a width
    // of 7, a height of 31, a width of 4097 and no area at all.
    for (const QSize &bad : {QSize(7, 100), QSize(100, 31), QSize(4097, 40), QSize(0, 0)})
        QVERIFY(SampleGenerator::generate(1, true, bad).isEmpty());
}

void TestSampleGenerator::photoOfItsOwnSize()
{
    // The frame is 4:3 and the photo 5:2, so a photo sized after the frame would not pass.
    const QSize frame(64, 48);
    const QSize photo(300, 120);
    const QByteArray bytes = SampleGenerator::generate(4, true, frame, photo);
    const QString path = dir.filePath(QStringLiteral("ownphoto.jpg"));
    QVERIFY(writeFile(path, bytes));
    const ParseEntiy e = ParseTools::parseFile(path);
    QVERIFY(e.isValid());
    QCOMPARE(e.cameraImage.size(), photo);
    QCOMPARE(QSize(e.tempWidth, e.tempHeight), frame);
    // The photo's size changes the photo alone.
    QCOMPARE(tail(bytes, true), tail(SampleGenerator::generate(4, true, frame), true));
    // Twice the frame, here 128 x 96, is the size used when none is given, so spelling it out must
    // not change a byte.
    QCOMPARE(SampleGenerator::generate(4, true, frame, 2 * frame),
             SampleGenerator::generate(4, true, frame));

    for (const QSize &bad : {QSize(7, 100), QSize(100, 7), QSize(8193, 100), QSize(0, 0)})
        QVERIFY(SampleGenerator::generate(1, true, frame, bad).isEmpty());
    // Without a photo its size does not matter.
    QVERIFY(!SampleGenerator::generate(1, false, frame, QSize()).isEmpty());
}

void TestSampleGenerator::cliWrites()
{
    if (cli.isEmpty())
        QSKIP("CALIDRA_CLI is not set; run through ctest");
    const QString path = dir.filePath(QStringLiteral("cli.jpg"));
    QProcess process;
    process.start(cli,
                  {QStringLiteral("sample"), QStringLiteral("-o"), path,
                   QStringLiteral("--no-photo"), QStringLiteral("--seed"), QStringLiteral("3")});
    // Also false when the tool could not be started or is still running after a minute.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(FixtureFile::read(path), SampleGenerator::generate(3, false));

    // Without --seed the tool must fall back to seed 1. The path is the one used above, so this
    // run must also replace the earlier file completely.
    process.start(cli,
                  {QStringLiteral("sample"), QStringLiteral("-o"), path, QStringLiteral("--frame"),
                   QStringLiteral("64x48"), QStringLiteral("--photo"), QStringLiteral("300x120")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(FixtureFile::read(path),
             SampleGenerator::generate(1, true, QSize(64, 48), QSize(300, 120)));
}

// Status 2 goes with arguments that are refused, status 1 with acceptable ones whose file cannot
// be written.
void TestSampleGenerator::cliRejects_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    const QString out = QStringLiteral("-o");
    const QString file = QStringLiteral("unused.jpg");
    const QString seed = QStringLiteral("--seed");
    QTest::newRow("no -o") << QStringList{seed, QStringLiteral("2")} << 2;
    QTest::newRow("-o without value") << QStringList{out} << 2;
    QTest::newRow("--seed without value") << QStringList{out, file, seed} << 2;
    QTest::newRow("negative seed") << QStringList{out, file, seed, QStringLiteral("-1")} << 2;
    QTest::newRow("seed with sign") << QStringList{out, file, seed, QStringLiteral("+1")} << 2;
    QTest::newRow("fractional seed") << QStringList{out, file, seed, QStringLiteral("1.5")} << 2;
    // One more than the largest seed in roundTrip. Cut to 32 bits it would become 0, a valid seed,
    // so the tool must notice the overflow.
    QTest::newRow("seed beyond 32 bits")
        << QStringList{out, file, seed, QStringLiteral("4294967296")} << 2;
    QTest::newRow("unknown option") << QStringList{out, file, QStringLiteral("--colour")} << 2;
    QTest::newRow("stray argument") << QStringList{out, file, QStringLiteral("extra")} << 2;
    const QString frame = QStringLiteral("--frame");
    const QString photo = QStringLiteral("--photo");
    QTest::newRow("frame too low") << QStringList{out, file, frame, QStringLiteral("64x31")} << 2;
    QTest::newRow("frame too wide")
        << QStringList{out, file, frame, QStringLiteral("4097x64")} << 2;
    QTest::newRow("frame not a size") << QStringList{out, file, frame, QStringLiteral("64")} << 2;
    QTest::newRow("frame with sign")
        << QStringList{out, file, frame, QStringLiteral("+64x64")} << 2;
    QTest::newRow("photo too small") << QStringList{out, file, photo, QStringLiteral("7x64")} << 2;
    QTest::newRow("photo too large")
        << QStringList{out, file, photo, QStringLiteral("8193x64")} << 2;
    // Each option is valid alone; together they ask for a size for a photo that is left out.
    QTest::newRow("photo without photo")
        << QStringList{out, file, photo, QStringLiteral("64x64"), QStringLiteral("--no-photo")}
        << 2;
    QTest::newRow("folder missing")
        << QStringList{out, QStringLiteral("no-such-folder/x.jpg")} << 1;
}

void TestSampleGenerator::cliRejects()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    if (cli.isEmpty())
        QSKIP("CALIDRA_CLI is not set; run through ctest");
    QProcess process;
    // The rows use relative names. Starting in the temporary directory puts unused.jpg where the
    // last check looks, and no-such-folder is never created there.
    process.setWorkingDirectory(dir.path());
    process.start(cli, QStringList{QStringLiteral("sample")} + args);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), status);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    const QByteArray message = process.readAllStandardError();
    // Exactly one line: a single line break, and that at the very end.
    QVERIFY2(message.endsWith('\n') && message.count('\n') == 1, message.constData());
    // All rows can share the name because none may create the file.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("unused.jpg"))));
}

QTEST_GUILESS_MAIN(TestSampleGenerator)

#include "tst_samplegenerator.moc"
