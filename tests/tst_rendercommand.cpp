/*
 * Runs the command line tool's render command on files crafted in memory and compares the pictures
 * it writes with what the same rendering code gives inside this process. initTestCase writes the
 * input files once into a temporary directory and enters them in a map under short names; the data
 * rows name inputs by those keys, and the test bodies turn keys into paths. The inputs are a small
 * complete file, with or without photo, and a temperature ramp whose columns match palette
 * entries. The last test gives wrong command lines and broken files and checks the exit status,
 * the message and the absent picture.
 */
#include "clirun.h"
#include "fusion.h"
#include "imagethread.h"
#include "paletterender.h"
#include "parsetools.h"
#include "rangerender.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Low byte first. 276, for example, is 0x0114 and gives the bytes 14 01; a negative value keeps
// its low 16 bits in two's complement, so -10 becomes F6 FF.
QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xff);
    b[1] = char((v >> 8) & 0xff);
    return b;
}

// The low half goes first, then the high half. The cast to quint32 makes the shift bring in zeros
// instead of copies of the sign bit.
QByteArray le32(qint32 v)
{
    return le16(v & 0xffff) + le16((quint32(v) >> 16) & 0xffff);
}

// JPEG is lossy, so the tests do not expect the gradient's own pixels back: they parse the file
// and work from the decoded picture.
QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Red grows to the right and green downwards, so a mirrored or swapped picture differs from the
// right one. Dividing by the width keeps red under 255: at width 24 the last column has 23 * 255 /
// 24 = 244.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y) % 256));
    }
    return image;
}

// A radiometric file built section by section: thermal JPEG, optional photo,
// a 24 x 32 temperature matrix and grey image, and a full device block.
QByteArray craftFile(bool withPhoto, int colorLut, int fuseComplement)
{
    // The thermal JPEG is 24 x 60 and the photo 48 x 64, so neither can be mistaken by size for
    // the other or for the 24 x 32 matrix and grey image.
    const int w = 24;
    const int h = 32;
    QByteArray file = jpeg(gradient(w, 60));
    if (withPhoto)
        file += jpeg(gradient(2 * w, 2 * h).mirrored(true, false));
    // Matrix and grey image each start with their own width and height. The cells run from 200 to
    // 249 tenths, so a range of 20:24.9 has exactly the lowest and highest reading as its ends.
    file += le16(w) + le16(h);
    for (int i = 0; i < w * h; ++i)
        file += le16(200 + i % 50);
    file += le16(w) + le16(h);
    // 7 and 256 share no factor, so the values pass through all 256 greys before repeating, three
    // times over the 768 cells. Each palette entry is therefore used.
    for (int i = 0; i < w * h; ++i)
        file += char((i * 7) % 256);
    // Replacing four bytes by four keeps the 60. Three points of 8 bytes and four numbers of 4
    // follow: 60 + 24 + 16 = 100.
    QByteArray body(60, '\0');
    body.replace(0, 4, "CAM1");
    for (int p = 0; p < 3; ++p)
        body += le16(p) + le16(p) + le32(250 + p);
    // The last number is what the fuse rate lacks to 100, not the rate itself: 30 is read back as
    // 70, which initTestCase checks.
    body += le32(95) + le32(colorLut) + le32(0) + le32(fuseComplement);
    // The length counts its own four bytes: 4 + 100 = 104.
    return file + le32(4 + body.size()) + body;
}

// Ten cells below 0.0 degrees, then one tenth of a degree more per column up
// to 26.5: on the scale 0:25.5 the columns from the eleventh on take the
// palette's entries in order. No photo.
constexpr int RampBelow = 10;
// 276 columns: on the scale 0:25.5, columns 0 to 9 clamp to entry 0, columns 10 to 265 take
// entries 0 to 255, and columns 266 to 275 clamp to 255.
constexpr int RampWidth = 256 + 2 * RampBelow;

// The matrix holds the ramp while the grey image is one value throughout, so a picture that shows
// the ramp cannot have been made from the grey image.
QByteArray craftRamp()
{
    const int h = 2;
    QByteArray file = jpeg(gradient(RampWidth, 60));
    file += le16(RampWidth) + le16(h);
    // The cast to 16 bits keeps cells below zero in two's complement: column 0 holds -10, stored
    // as 65526, and the last column holds 265.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < RampWidth; ++x)
            file += le16(quint16(qint16(x - RampBelow)));
    file += le16(RampWidth) + le16(h) + QByteArray(RampWidth * h, '\x40');
    QByteArray body(60, '\0');
    for (int p = 0; p < 3; ++p)
        body += le16(p) + le16(p) + le32(250 + p);
    // Palette 3 is what the runs without --palette must come back with.
    body += le32(95) + le32(3) + le32(0) + le32(50);
    return file + le32(4 + body.size()) + body;
}

// Returns the path whether or not the file could be opened. For the full file, the parse check at
// the end of initTestCase would show a failed write.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

using Run = CliRun;

Run runCli(const QStringList &args)
{
    return CliRun::run(QStringList{QStringLiteral("render")} + args);
}

} // namespace

// Qt Test calls initTestCase before the other slots, so they find the map filled. Each _data slot
// supplies the rows for the slot it is named after.
class TestRenderCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesPicture_data();
    void writesPicture();
    void rangeRamp_data();
    void rangeRamp();
    void rangeFused();
    void legend();
    void refuses_data();
    void refuses();

private:
    // Holds inputs and outputs and is deleted with the test object. Each test uses output names of
    // its own, so none reads another's picture.
    QTemporaryDir dir;
    // Short name to full path. An entry does not promise that the file exists.
    QMap<QString, QString> files;
};

void TestRenderCommand::initTestCase()
{
    // A skip here skips all the other slots too, so they need not check for the tool themselves.
    if (qEnvironmentVariable("CALIDRA_CLI").isEmpty())
        QSKIP("CALIDRA_CLI is not set");
    QVERIFY(dir.isValid());
    files[QStringLiteral("full")] = write(dir, QStringLiteral("full.jpg"), craftFile(true, 2, 30));
    files[QStringLiteral("odd palette")] =
        write(dir, QStringLiteral("odd.jpg"), craftFile(true, 7, 45));
    files[QStringLiteral("no photo")] =
        write(dir, QStringLiteral("nophoto.jpg"), craftFile(false, 1, 50));
    // Taking off 300 bytes removes the whole device block of 104 bytes and 196 of the 768 bytes of
    // the grey image, so the file ends in the middle of a section.
    const QByteArray full = craftFile(true, 2, 30);
    files[QStringLiteral("cut short")] =
        write(dir, QStringLiteral("short.jpg"), full.left(full.size() - 300));
    files[QStringLiteral("not a jpeg")] =
        write(dir, QStringLiteral("text.jpg"), QByteArray("just some text\n"));
    files[QStringLiteral("ramp")] = write(dir, QStringLiteral("ramp.jpg"), craftRamp());
    // Nothing is written for these two. One names an absent file, the other a file in absent
    // folders, so reading and writing fail without depending on permissions.
    files[QStringLiteral("missing")] = dir.filePath(QStringLiteral("missing.jpg"));
    files[QStringLiteral("unwritable")] = dir.filePath(QStringLiteral("no/such/dir/out.png"));

    // The crafted file really is what the rows below assume.
    const ParseEntiy e = ParseTools::parseFile(files.value(QStringLiteral("full")));
    QVERIFY(e.isValid());
    QVERIFY(!e.cameraImage.isNull());
    QCOMPARE(e.info.colorLut, 2);
    QCOMPARE(e.info.fuseRate, 70);
}

// The options go to the tool, while the other columns describe the same picture to the renderer in
// this process. A new row must keep both sides in step, as "--palette 4 --fuse 20" stands beside 4
// and 20.
void TestRenderCommand::writesPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("palette"); // -1: the file's own
    QTest::addColumn<int>("rate");    // -1: the file's own
    QTest::addColumn<bool>("thermalOnly");

    QTest::newRow("file's palette and rate")
        << QString("full") << QStringList() << -1 << -1 << false;
    QTest::newRow("chosen palette and rate")
        << QString("full") << QStringList{"--palette", "4", "--fuse", "20"} << 4 << 20 << false;
    QTest::newRow("rate 0") << QString("full") << QStringList{"--fuse", "0"} << -1 << 0 << false;
    // A palette of 7 in the file is no error, unlike --palette 5 on the command line: the picture
    // must be what the renderer makes of 7.
    QTest::newRow("file's palette out of range")
        << QString("odd palette") << QStringList() << -1 << -1 << false;
    QTest::newRow("thermal only") << QString("full") << QStringList{"--thermal-only"} << -1 << -1
                                  << true;
    QTest::newRow("thermal only without photo")
        << QString("no photo") << QStringList{"--thermal-only", "--palette", "0"} << 0 << -1
        << true;
    // Nothing to blend with: the palette picture, as the viewer shows it.
    QTest::newRow("no photo") << QString("no photo") << QStringList() << -1 << -1 << true;
    QTest::newRow("no photo, rate given")
        << QString("no photo") << QStringList{"--fuse", "20"} << -1 << 20 << true;
}

// The PNG holds exactly what the viewer's renderer gives for the file.
void TestRenderCommand::writesPicture()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(int, palette);
    QFETCH(int, rate);
    QFETCH(bool, thermalOnly);

    const QString input = files.value(file);
    // The row's name goes into the file name, so a row cannot pass on a picture left by an earlier
    // one.
    const QString output = dir.filePath(QStringLiteral("out-%1.png").arg(QTest::currentDataTag()));
    const Run run = runCli(options + QStringList{input, QStringLiteral("-o"), output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const ParseEntiy e = ParseTools::parseFile(input);
    ImageThread renderer(ImageThread::FuseMode);
    // For -1 the values parsed from the file are used, as the tool must do when the option is left
    // out. The data has to be set before either render call.
    renderer.setFuseData(e.cameraImage, e.greyData, e.greyWidth, e.greyHeight,
                         palette < 0 ? e.info.colorLut : palette,
                         rate < 0 ? e.info.fuseRate : rate);
    const QImage expected = thermalOnly ? renderer.renderThermal() : renderer.renderFused();
    // Two null images compare equal, so without this check a failed rendering would match a
    // picture that failed to load.
    QVERIFY(!expected.isNull());

    // QImage loads other formats as well, so the file type is checked on the raw bytes.
    QFile png(output);
    QVERIFY(png.open(QIODevice::ReadOnly));
    QVERIFY(png.read(8).startsWith("\x89PNG"));
    const QImage written(output);
    // Comparing QImages includes the pixel format, and a PNG may load in another one, hence the
    // conversion.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32), expected);
}

// The rows name one scale in different units: 25.5 * 1.8 + 32 = 77.9 and 25.5 + 273.15 = 298.65.
// They also cover the form with an equals sign and unit letters in both small and capital.
void TestRenderCommand::rangeRamp_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("palette");

    QTest::newRow("celsius") << QStringList{"--range", "0:25.5", "--palette", "1"} << 1;
    QTest::newRow("fahrenheit") << QStringList{"--range", "32:77.9",   "--unit",
                                               "f",       "--palette", "0"}
                                << 0;
    QTest::newRow("kelvin") << QStringList{"--range=273.15:298.65", "--unit", "K", "--palette", "2"}
                            << 2;
    QTest::newRow("file's palette") << QStringList{"--range", "0:25.5"} << 3;
}

// The ramp comes out as the palette in order, clamped beyond the scale.
void TestRenderCommand::rangeRamp()
{
    QFETCH(QStringList, options);
    QFETCH(int, palette);
    const QString output = dir.filePath(QStringLiteral("ramp-%1.png").arg(QTest::currentDataTag()));
    const Run run =
        runCli(options + QStringList{"--thermal-only", files.value("ramp"), "-o", output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    const QImage written = QImage(output).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(written.size(), QSize(RampWidth, 2));
    const PaletteRgb &table = paletteRgb(palette);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < RampWidth; ++x)
            QCOMPARE(written.pixel(x, y), table[std::size_t(qBound(0, x - RampBelow, 255))]);

    // auto: the matrix's own lowest and highest reading are the ends.
    const Run automatic =
        runCli(QStringList{"--thermal-only", "--range", "auto", files.value("ramp"), "-o", output});
    QVERIFY2(automatic.exitCode == 0, qPrintable(automatic.err));
    // This run gives no --palette, so the file's own 3 applies whatever the row chose. Column 0
    // holds the lowest reading and the last column the highest, so they take entries 0 and 255
    // without clamping.
    const QImage own = QImage(output).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(own.pixel(0, 0), paletteRgb(3)[0]);
    QCOMPARE(own.pixel(RampWidth - 1, 1), paletteRgb(3)[255]);
}

// The matrix on the scale is fused with the photo as the stored grey image is.
void TestRenderCommand::rangeFused()
{
    const QString output = dir.filePath(QStringLiteral("range-fused.png"));
    const Run run =
        runCli({"--range", "20:24.9", "--fuse", "40", files.value("full"), "-o", output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const ParseEntiy e = ParseTools::parseFile(files.value("full"));
    // Two steps: the matrix is coloured on the fixed scale with the file's palette, then blended
    // with the photo. The 40 given to the tool must win over the file's rate of 70.
    const QImage expected =
        fuseImages(e.cameraImage,
                   renderRange(e.tempData, e.tempWidth, e.tempHeight, e.info.colorLut,
                               TemperatureRange(20.0, 24.9, TempUnit::Celsius)),
                   40);
    QCOMPARE(QImage(output).convertToFormat(QImage::Format_RGB32), expected);
}

// --legend puts the scale bar beside the picture and leaves the picture alone.
void TestRenderCommand::legend()
{
    const QString plain = dir.filePath(QStringLiteral("nolegend.png"));
    const QString framed = dir.filePath(QStringLiteral("legend.png"));
    // Both runs share these options, so --legend is the one difference between the two pictures.
    const QStringList options{"--range", "20:24.9", files.value("full")};
    const Run withoutLegend = runCli(options + QStringList{"-o", plain});
    const Run withLegend = runCli(options + QStringList{"--legend", "-o", framed});
    QVERIFY2(withoutLegend.exitCode == 0, qPrintable(withoutLegend.err));
    QVERIFY2(withLegend.exitCode == 0, qPrintable(withLegend.err));
    QVERIFY2(withLegend.err.isEmpty(), qPrintable(withLegend.err));
    const QImage picture = QImage(plain).convertToFormat(QImage::Format_RGB32);
    const QImage shown = QImage(framed).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.height(), picture.height());
    QVERIFY(shown.width() > picture.width());
    // The legend may widen the picture only to the right: cutting the old size out of the top left
    // corner must give the old pixels back.
    QCOMPARE(shown.copy(QRect(QPoint(0, 0), picture.size())), picture);
}

// Status 2 goes with a command line that is refused, status 1 with an acceptable one whose file
// cannot be read or written.
void TestRenderCommand::refuses_data()
{
    QTest::addColumn<QStringList>("args"); // FILE and OUT stand for the paths
    QTest::addColumn<int>("exitCode");

    QTest::newRow("no -o") << QStringList{"full"} << 2;
    QTest::newRow("-o without a name") << QStringList{"full", "-o"} << 2;
    QTest::newRow("no file") << QStringList{"-o", "OUT"} << 2;
    QTest::newRow("two files") << QStringList{"full", "full", "-o", "OUT"} << 2;
    QTest::newRow("unknown option") << QStringList{"full", "-o", "OUT", "--bogus"} << 2;
    QTest::newRow("palette 5") << QStringList{"full", "-o", "OUT", "--palette", "5"} << 2;
    QTest::newRow("palette not a number")
        << QStringList{"full", "-o", "OUT", "--palette", "iron"} << 2;
    QTest::newRow("rate 101") << QStringList{"full", "-o", "OUT", "--fuse", "101"} << 2;
    QTest::newRow("rate missing") << QStringList{"full", "-o", "OUT", "--fuse"} << 2;
    QTest::newRow("legend without range") << QStringList{"full", "-o", "OUT", "--legend"} << 2;
    // The low end must lie strictly below the high end; 5:5 leaves no width to spread the palette
    // over.
    QTest::newRow("range of no width") << QStringList{"full", "-o", "OUT", "--range", "5:5"} << 2;
    QTest::newRow("range upside down") << QStringList{"full", "-o", "OUT", "--range", "6:-5"} << 2;
    QTest::newRow("range common") << QStringList{"full", "-o", "OUT", "--range", "common"} << 2;
    QTest::newRow("range one end") << QStringList{"full", "-o", "OUT", "--range", "20"} << 2;
    // Ends are plain decimals with a point. 1e1 is refused although it is a common way to write
    // 10.
    QTest::newRow("range with exponent")
        << QStringList{"full", "-o", "OUT", "--range", "1e1:2e1"} << 2;
    QTest::newRow("range not a number")
        << QStringList{"full", "-o", "OUT", "--range", "cold:hot"} << 2;
    QTest::newRow("range with comma")
        << QStringList{"full", "-o", "OUT", "--range", "20,5:30"} << 2;
    QTest::newRow("unit unknown") << QStringList{"full", "-o",     "OUT", "--range",
                                                 "0:10", "--unit", "r"}
                                  << 2;
    QTest::newRow("missing file") << QStringList{"missing", "-o", "OUT"} << 1;
    QTest::newRow("not a jpeg") << QStringList{"not a jpeg", "-o", "OUT"} << 1;
    QTest::newRow("cut short") << QStringList{"cut short", "-o", "OUT"} << 1;
    // The output here is the path in absent folders instead of OUT, so for this row the status and
    // the message are what counts.
    QTest::newRow("cannot write") << QStringList{"full", "-o", "unwritable"} << 1;
}

// Refusals exit with their status, one line on stderr and no picture.
void TestRenderCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const QString output = dir.filePath(QStringLiteral("refused.png"));
    // The rows share one output name. A picture left by another row would otherwise make the last
    // check fail for the wrong row.
    QFile::remove(output);
    // args is this row's own copy, so replacing words in place leaves the table alone. A word is
    // replaced only when all of it matches a key, and no option is a key.
    for (QString &a : args) {
        if (a == QLatin1String("OUT"))
            a = output;
        else if (files.contains(a))
            a = files.value(a);
    }
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    // Trimming takes off the closing line break first; one that remains means a second line.
    const QString message = run.err.trimmed();
    QVERIFY2(!message.isEmpty() && !message.contains(QLatin1Char('\n')), qPrintable(run.err));
    QVERIFY(message.startsWith(QLatin1String("calidra-cli render: ")));
    QVERIFY(!QFile::exists(output));
}

// A core application is enough for QImage work; the legend is drawn in the tool's own process.
QTEST_GUILESS_MAIN(TestRenderCommand)
#include "tst_rendercommand.moc"
