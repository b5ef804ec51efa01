/*
 * Builds picture files section by section, parses them, and checks both the record and the log.
 * The sections come in a fixed order: thermal JPEG, optional photo, temperature header and matrix,
 * grey header and image, device length and body. Most tests cut or alter one section and expect
 * the earlier ones to be kept, with the last log message naming the point where reading stopped.
 * Others drive SectionReader directly, comparing its block-wise scan with a simple byte scan and
 * probing its size limit. The expected log texts are compared literally, so changing a message in
 * the parser means changing it here too.
 */
#include "fixturefile.h"
#include "imagebudget.h"
#include "logcapture.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "samplelayout.h"
#include "sectionreader.h"

#include <QBuffer>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using F = FixtureFile;

namespace {

// One bit for each part of the record, so that a table row can state in a single number what a
// broken file still delivers.
enum Member {
    Thermal = 1,
    Camera = 2,
    TempDims = 4,
    TempData = 8,
    GreyDims = 16,
    GreyData = 32,
    Info = 64
};

int membersSet(const ParseEntiy &e)
{
    int m = 0;
    m |= e.thermalImage.isNull() ? 0 : Thermal;
    m |= e.cameraImage.isNull() ? 0 : Camera;
    // Either side being nonzero counts as set, so a header of 0 x 0 looks the same as no header.
    m |= (e.tempWidth || e.tempHeight) ? TempDims : 0;
    m |= e.tempData.isEmpty() ? 0 : TempData;
    m |= (e.greyWidth || e.greyHeight) ? GreyDims : 0;
    m |= e.greyData.isEmpty() ? 0 : GreyData;
    m |= e.info.infoLength ? Info : 0;
    return m;
}

// The byte-at-a-time scan the block scanner must agree with.
int naiveJpegEnd(const QByteArray &data, int from)
{
    // True when the previous byte was FF. It starts false, so an FF just before from does not pair
    // with a D9 at from.
    bool flag = false;
    for (int i = from; i < data.size(); ++i) {
        const uchar b = uchar(data[i]);
        if (flag && b == 0xD9)
            return i + 1;
        // Recomputed for each byte, so in FF FF D9 the second FF still pairs with the D9. The
        // result is the index just after the D9, or -1.
        flag = b == 0xFF;
    }
    return -1;
}

} // namespace

class TestParseTools : public QObject
{
    Q_OBJECT
private slots:
    void failureTable_data();
    void failureTable();
    void bytesInMemoryGoTheSameWay_data();
    void bytesInMemoryGoTheSameWay();
    void missingAndOddFiles_data();
    void missingAndOddFiles();
    void logLinesCarrySourcePosition();
    void completeFileValues();
    void plainJpegAndCrop();
    void probeEdgeCases();
    void hugeSectionsFailAsShortReads_data();
    void hugeSectionsFailAsShortReads();
    void deviceBodyLengths_data();
    void deviceBodyLengths();
    void textFieldsStayInTheirBytes();
    void endPairInsideFirstPicture();
    void blockScanMatchesByteScan();
    void sectionLimit();
    void thermalCropKeepsPixels_data();
    void thermalCropKeepsPixels();
    void byteHelpers();

private:
    QTemporaryDir dir;
};

void TestParseTools::failureTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lastMessage");
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("valid");

    const QByteArray pic = F::jpeg(16, 40);
    const QByteArray photo = F::jpeg(8, 6);
    // For 4 x 3 points the matrix has 24 bytes and the grey image 12; the short rows below cut one
    // byte from each.
    const QByteArray temp = F::header(4, 3) + F::matrix(4, 3);
    const QByteArray grey = F::header(4, 3) + F::grey(4, 3);
    const int images = Thermal | Camera;
    // Leaves out Info, because a device block that fails keeps infoLength at 0 while all else
    // stays set.
    const int all = images | TempDims | TempData | GreyDims | GreyData;

    QTest::newRow("not a jpeg") << QByteArray("GIF89a....") << "目标文件不是JPEG格式" << 0 << false;
    QTest::newRow("no end pair") << QByteArray("\xFF\xD8\xFF\xE0 no end", 10) << "现场照片读取错误"
                                 << 0 << false;
    // The bytes FF D8 FF after the first picture announce a photo. The last FF has no D9 after it,
    // so the stream never ends.
    QTest::newRow("photo without end pair") << pic + QByteArray("\xFF\xD8\xFF\x01\x02\xFF", 6)
                                            << "可见光照片读取错误" << int(Thermal) << false;
    // Only the width is there, 2 of the 4 header bytes.
    QTest::newRow("temperature header short")
        << pic + photo + F::u16(4) << "读取温度数据错误" << images << false;
    // The dimensions stay in the record although the matrix was refused, so a caller has to ask
    // isValid() and not look at the width alone.
    QTest::newRow("temperature matrix short")
        << pic + photo + F::header(4, 3) + F::matrix(4, 3).left(23) << "温度数据读取异常"
        << (images | TempDims) << false;
    QTest::newRow("grey header short") << pic + photo + temp + F::u16(4) << "读取灰度图分辨率出错"
                                       << (images | TempDims | TempData) << false;
    QTest::newRow("grey image short")
        << pic + photo + temp + F::header(4, 3) + F::grey(4, 3).left(11) << "读取灰度图数据出错"
        << (images | TempDims | TempData | GreyDims) << false;
    // From here on the failures lie in the device block. The record stays valid, since its
    // pictures and matrices are complete.
    QTest::newRow("device length short")
        << pic + photo + temp + grey + QByteArray(3, 'x') << "读取设备信息长度错误" << all << true;
    // The length counts its own four bytes: 104 announces a body of 100, and 99 are given.
    QTest::newRow("device body short")
        << pic + photo + temp + grey + F::i32(104) + F::deviceBody().left(99) << "读取设备信息错误"
        << all << true;
    // Anything below 4 cannot even cover the length field and is refused, although enough bytes
    // follow. Exactly 4 is accepted, as an empty body.
    QTest::newRow("device length 3") << pic + photo + temp + grey + F::i32(3) + F::deviceBody()
                                     << "读取设备信息错误" << all << true;
    QTest::newRow("device length 0")
        << pic + photo + temp + grey + F::i32(0) << "读取设备信息错误" << all << true;
    // Taking 4 from INT_MIN would overflow 32 bits, so the sign has to be dealt with before or in
    // a wider type.
    QTest::newRow("device length negative")
        << pic + photo + temp + grey + F::i32(INT_MIN) << "读取设备信息错误" << all << true;
    QTest::newRow("complete") << F::complete(true) << "文件解析完成" << (all | Info) << true;
    QTest::newRow("complete without photo")
        << F::complete(false) << "文件解析完成" << ((all & ~Camera) | Info) << true;
}

void TestParseTools::failureTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lastMessage);
    QFETCH(int, members);
    QFETCH(bool, valid);

    const QString path = F::write(dir.path(), QTest::currentDataTag(), bytes);
    // Set up before the parse so that the messages of this run are caught.
    const LogCapture log;
    const ParseEntiy e = ParseTools::parseFile(path);

    QCOMPARE(log.messages().last(), lastMessage);
    QCOMPARE(membersSet(e), members);
    QCOMPARE(e.isValid(), valid);
    // Checked only for rows that got past the temperature header; earlier failures leave both
    // sides at 0.
    if (members & TempDims) {
        QCOMPARE(e.tempWidth, 4);
        QCOMPARE(e.tempHeight, 3);
    }
}

void TestParseTools::bytesInMemoryGoTheSameWay_data()
{
    // Uses the same rows, so files and memory are held to one table and a new row covers both.
    failureTable_data();
}

void TestParseTools::bytesInMemoryGoTheSameWay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lastMessage);
    QFETCH(int, members);
    QFETCH(bool, valid);

    // Parsed before the capture starts, so the messages below come from parseData alone.
    const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "memory.jpg", bytes));
    const LogCapture log;
    const ParseEntiy m = ParseTools::parseData(bytes);
    QCOMPARE(log.messages().last(), lastMessage);
    QCOMPARE(membersSet(m), members);
    QCOMPARE(m.isValid(), valid);
    QCOMPARE(m.thermalImage, e.thermalImage);
    QCOMPARE(m.cameraImage, e.cameraImage);
    QCOMPARE(m.tempData, e.tempData);
    QCOMPARE(m.greyData, e.greyData);
    QCOMPARE(m.info.infoText1, e.info.infoText1);
    // Sections that are merely short leave failure empty; it is filled for sections too large to
    // hold, as in hugeSectionsFailAsShortReads.
    QVERIFY(m.failure.isEmpty() && e.failure.isEmpty());
}

void TestParseTools::missingAndOddFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("missing") << "does-not-exist.jpg"
                             << QStringList{"文件不存在", "目标文件不是JPEG格式"};
    // An empty file is reported like a missing one, and the format message follows in both cases.
    QTest::newRow("empty") << "empty.jpg" << QStringList{"文件不存在", "目标文件不是JPEG格式"};
    QTest::newRow("empty path") << "" << QStringList{"文件不存在", "目标文件不是JPEG格式"};
    // This file exists, so the first message is absent, but it is one byte short of the FF D8 FF
    // that checkJpeg accepts.
    QTest::newRow("two bytes") << "two.jpg" << QStringList{"目标文件不是JPEG格式"};
}

void TestParseTools::missingAndOddFiles()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    F::write(dir.path(), "empty.jpg", QByteArray());
    F::write(dir.path(), "two.jpg", QByteArray("\xFF\xD8", 2));

    // An empty name must become an empty path here; dir.filePath would turn it into the
    // directory's own path.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    const LogCapture log;
    const ParseEntiy e = ParseTools::parseFile(path);
    QCOMPARE(log.messages(), expected);
    QCOMPARE(membersSet(e), 0);
    QVERIFY(!e.isValid());
}

void TestParseTools::logLinesCarrySourcePosition()
{
    const QString path = F::write(dir.path(), "log.jpg", F::complete());
    const LogCapture log;
    ParseTools::parseFile(path);
    const QStringList lines = log.lines();
    QVERIFY(!lines.isEmpty());
    // Expects a bracket with the source file and a line number without leading zero, then some
    // text. The directory part before the file name may vary.
    const QRegularExpression form(QStringLiteral("^\\[ \\S*parsetools\\.cpp [1-9]\\d* \\] \\S"));
    for (const QString &line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));

    // Log items are separated by single spaces, as the debug stream writes them.
    const QStringList m = log.messages();
    // The whole list is compared, so order and count matter too. The length 104 is 0x68 and stored
    // low byte first, hence 68000000, and the body is 104 - 4 = 100 bytes.
    QCOMPARE(m, (QStringList{
                    "jpeg结尾", QString("现场照片读取结束,长度： %1").arg(F::jpeg(16, 40).size()),
                    "jpeg结尾", QString("可见光照片读取结束,长度： %1").arg(F::jpeg(8, 6).size()),
                    "温度数据宽 =  4", "温度数据高 =  3", "温度数据读取完成", "灰度图读取完成： 12",
                    "设备信息长度toHex： 68000000", "设备信息长度： 100", "读取到的长度： 100",
                    "文件解析完成"}));
}

void TestParseTools::completeFileValues()
{
    const QByteArray bytes = F::complete(true) + QByteArray("trailing bytes are ignored");
    const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "full.jpg", bytes));
    QVERIFY(e.isValid());
    // The thermal picture loses 13 rows at the top and 13 at the bottom, 40 - 26 = 14. The photo
    // keeps its full size.
    QCOMPARE(e.thermalImage.size(), QSize(16, 14));
    QCOMPARE(e.cameraImage.size(), QSize(8, 6));
    QCOMPARE(e.tempData, F::matrix(4, 3));
    QCOMPARE(e.greyData, F::grey(4, 3));
    QCOMPARE(e.greyWidth, 4);
    QCOMPARE(e.greyHeight, 3);
    const IrInfo &i = e.info;
    QCOMPARE(i.infoLength, 104);
    QCOMPARE(i.infoText1, QString("CAL-T320"));
    QCOMPARE(i.infoText2, QString("SN000123"));
    QCOMPARE(i.captureTime, QString("2026-12-15 08:30:00"));
    QCOMPARE(int(i.feat.spotPoint.x), 120);
    QCOMPARE(int(i.feat.spotPoint.y), 160);
    QCOMPARE(i.feat.spotPoint.temp, 253);
    QCOMPARE(int(i.feat.maxPoint.x), 200);
    QCOMPARE(int(i.feat.maxPoint.y), 300);
    QCOMPARE(i.feat.maxPoint.temp, 812);
    QCOMPARE(int(i.feat.minPoint.x), 3);
    QCOMPARE(int(i.feat.minPoint.y), 4);
    QCOMPARE(i.feat.minPoint.temp, -55);
    QCOMPARE(i.emissivity, 95u);
    QCOMPARE(i.colorLut, 3);
    QCOMPARE(i.deviceUnit, 0);
    // The file stores the complement to 100, so a stored 30 gives 70.
    QCOMPARE(i.fuseRate, 70);
}

void TestParseTools::plainJpegAndCrop()
{
    // A plain photo: cropped by 13 rows top and bottom, then the header is missing.
    {
        const LogCapture log;
        const ParseEntiy e =
            ParseTools::parseFile(F::write(dir.path(), "plain.jpg", F::jpeg(240, 320)));
        // 320 - 26 = 294 rows; the width is untouched.
        QCOMPARE(e.thermalImage.size(), QSize(240, 294));
        QCOMPARE(log.messages().last(), QString("读取温度数据错误"));
        QVERIFY(!e.isValid());
    }
    // 26 rows or fewer leave no picture; the reader goes on and the result is unusable.
    {
        const QByteArray bytes = F::jpeg(16, 26) + F::header(4, 3) + F::matrix(4, 3) +
                                 F::header(4, 3) + F::grey(4, 3) + F::i32(104) + F::deviceBody();
        const LogCapture log;
        const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "flat.jpg", bytes));
        QVERIFY(e.thermalImage.isNull());
        QCOMPARE(log.messages().last(), QString("文件解析完成"));
        QCOMPARE(e.info.infoLength, 104);
        QVERIFY(!e.isValid());
    }
    // A picture that does not decode is no picture either.
    {
        // The size is passed because the zero byte would otherwise end the string: 4 + 7 + 2 = 13
        // bytes. The FF D9 still closes the stream, so the later sections are found although the
        // picture cannot be decoded.
        const QByteArray bytes = QByteArray("\xFF\xD8\xFF\x00garbage\xFF\xD9", 13) +
                                 F::header(4, 3) + F::matrix(4, 3) + F::header(4, 3) +
                                 F::grey(4, 3) + F::i32(4);
        const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "bad.jpg", bytes));
        QVERIFY(e.thermalImage.isNull());
        QCOMPARE(e.tempData, F::matrix(4, 3));
        QVERIFY(!e.isValid());
    }
}

// After the first picture the reader takes three bytes to look for FF D8 FF. If they are something
// else, they are the start of the four-byte temperature header and one more byte completes it.
void TestParseTools::probeEdgeCases()
{
    const QByteArray pic = F::jpeg(16, 40);
    // Two bytes after the picture: the probe gets 2, one more cannot be read.
    {
        const LogCapture log;
        const ParseEntiy e =
            ParseTools::parseFile(F::write(dir.path(), "two.jpg", pic + F::u16(4)));
        QCOMPARE(log.messages().last(), QString("读取温度数据错误"));
        QCOMPARE(membersSet(e), int(Thermal));
    }
    // Nothing after the picture.
    {
        const LogCapture log;
        ParseTools::parseFile(F::write(dir.path(), "none.jpg", pic));
        QCOMPARE(log.messages().last(), QString("读取温度数据错误"));
    }
    // A header of 0 x 0: an empty matrix is read, and the record is unusable.
    {
        const QByteArray bytes =
            pic + F::header(0, 0) + F::header(4, 3) + F::grey(4, 3) + F::i32(104) + F::deviceBody();
        const LogCapture log;
        const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "zero.jpg", bytes));
        QVERIFY(log.messages().contains("温度数据读取完成"));
        QVERIFY(e.tempData.isEmpty());
        // Correct grey bytes show that the empty matrix did not shift the sections after it.
        QCOMPARE(e.greyData, F::grey(4, 3));
        QVERIFY(!e.isValid());
    }
    // Without a photo, a header starting FF D8 FF is taken for a second picture.
    {
        // Read as a header, these bytes would mean 55551 x 255 (0xD8FF and 0x00FF). The probe
        // comes first, so they open a photo, and the 64 filler bytes hold no end pair.
        const QByteArray bytes = pic + QByteArray("\xFF\xD8\xFF\x00", 4) + QByteArray(64, '\x01');
        const LogCapture log;
        const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "ffd8.jpg", bytes));
        QCOMPARE(log.messages().last(), QString("可见光照片读取错误"));
        QCOMPARE(membersSet(e), int(Thermal));
    }
    // The photo's end pair must lie wholly after the probe: FF D8 FF D9 does not end it.
    {
        // The probe consumes FF D8 FF and the scan starts afresh at D9, with no FF before it.
        const QByteArray bytes = pic + QByteArray("\xFF\xD8\xFF\xD9", 4) + F::header(4, 3);
        const LogCapture log;
        ParseTools::parseFile(F::write(dir.path(), "probe-end.jpg", bytes));
        QCOMPARE(log.messages().last(), QString("可见光照片读取错误"));
    }
}

void TestParseTools::hugeSectionsFailAsShortReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lastMessage");
    QTest::addColumn<bool>("refused"); // more than a byte array holds
    const QByteArray pic = F::jpeg(16, 40);
    const QByteArray temp = F::header(4, 3) + F::matrix(4, 3);
    // 2 x 65535 x 65535 is 8589672450 bytes, far beyond a byte array. The next row needs
    // 1800000000, which would fit, so it is an ordinary short read and failure stays empty.
    QTest::newRow("matrix 65535 x 65535")
        << pic + F::header(65535, 65535) + QByteArray(100, '\0') << "温度数据读取异常" << true;
    QTest::newRow("matrix 30000 x 30000")
        << pic + F::header(30000, 30000) + QByteArray(100, '\0') << "温度数据读取异常" << false;
    // One byte per pixel, 4294836225 in all, is still too many.
    QTest::newRow("grey 65535 x 65535")
        << pic + temp + F::header(65535, 65535) + QByteArray(100, '\0') << "读取灰度图数据出错"
        << true;
    // The body would be 2147483647 - 4 = 2147483643 bytes: it fits an int, yet is more than one
    // section may hold.
    QTest::newRow("device 2^31 - 1")
        << pic + temp + F::header(4, 3) + F::grey(4, 3) + F::i32(INT_MAX) + QByteArray(100, '\0')
        << "读取设备信息错误" << true;
}

void TestParseTools::hugeSectionsFailAsShortReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lastMessage);
    QFETCH(bool, refused);
    const LogCapture log;
    const ParseEntiy e =
        ParseTools::parseFile(F::write(dir.path(), QTest::currentDataTag(), bytes));
    QCOMPARE(log.messages().last(), lastMessage);
    QVERIFY(!e.thermalImage.isNull());
    if (lastMessage == "读取设备信息错误") {
        // A body no byte array can hold is refused before anything is read.
        QVERIFY(log.messages().contains("读取到的长度： 0"));
        QVERIFY(log.messages().contains("设备信息长度： 2147483643"));
    }
    // Both kinds log the same message; failure is what tells a refused section from a short one.
    QCOMPARE(!e.failure.isEmpty(), refused);
}

void TestParseTools::deviceBodyLengths_data()
{
    // The value written to the file, with its own four bytes included; each body here has length -
    // 4 bytes.
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fuseRate");
    QTest::addColumn<int>("colorLut");
    QTest::addColumn<QString>("text1");

    const QByteArray body = F::deviceBody();
    QTest::newRow("L 104") << 104 << body << 70 << 3 << "CAL-T320";
    // Missing fields read as zero or empty text, and the complement of 0 is 100.
    QTest::newRow("L 4: empty body") << 4 << QByteArray() << 100 << 0 << "";
    // Two bytes of the last field remain, 2C 01, read as 300, so the result is 100 - 300 = -200.
    QTest::newRow("L 102: 98 bytes, complement from two bytes")
        << 102 << body.left(96) + QByteArray("\x2C\x01", 2) << -200 << 3 << "CAL-T320";
    // The 89 bytes end before the last field at offset 96, so that one counts as 0 and gives 100,
    // while colorLut is still found.
    QTest::newRow("L 93: field cut inside") << 93 << body.left(89) << 100 << 3 << "CAL-T320";
    QTest::newRow("L 14: text cut") << 14 << QByteArray("ABCDEFGHIJ") << 100 << 0 << "ABCDEFGHIJ";
    QTest::newRow("L 120: extra bytes ignored")
        << 120 << body + QByteArray(16, '\x7F') << 70 << 3 << "CAL-T320";
    // 100 - INT_MIN is 2147483748, which needs 64 bits; narrowed to int it becomes -2147483548.
    QTest::newRow("extreme complement")
        << 104 << body.left(96) + F::i32(INT_MIN) << int(qint64(100) - INT_MIN) << 3 << "CAL-T320";
}

void TestParseTools::deviceBodyLengths()
{
    QFETCH(int, length);
    QFETCH(QByteArray, body);
    QFETCH(int, fuseRate);
    QFETCH(int, colorLut);
    QFETCH(QString, text1);

    const QByteArray bytes = F::jpeg(16, 40) + F::header(4, 3) + F::matrix(4, 3) + F::header(4, 3) +
                             F::grey(4, 3) + F::i32(length) + body;
    const LogCapture log;
    const ParseEntiy e =
        ParseTools::parseFile(F::write(dir.path(), QTest::currentDataTag(), bytes));
    QCOMPARE(log.messages().last(), QString("文件解析完成"));
    QCOMPARE(e.info.infoLength, length);
    QCOMPARE(e.info.fuseRate, fuseRate);
    QCOMPARE(e.info.colorLut, colorLut);
    QCOMPARE(e.info.infoText1, text1);
    QVERIFY(e.isValid());
}

void TestParseTools::textFieldsStayInTheirBytes()
{
    QByteArray body = F::deviceBody();
    // All 20 bytes are filled and no zero ends the text, so reading must stop at the field's edge
    // and not run into the next one.
    body.replace(0, 20, QByteArray(20, 'A'));
    body.replace(20, 20, F::text20("\xE6\xB5\x8B\xE8\xAF\x95")); // UTF-8 text
    const QByteArray bytes = F::jpeg(16, 40) + F::header(4, 3) + F::matrix(4, 3) + F::header(4, 3) +
                             F::grey(4, 3) + F::i32(104) + body;
    const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "texts.jpg", bytes));
    QCOMPARE(e.info.infoText1, QString(20, 'A'));
    // Six UTF-8 bytes make two characters; a Latin-1 reading would give six.
    QCOMPARE(e.info.infoText2, QString::fromUtf8("测试"));
    QCOMPARE(e.info.captureTime, QString("2026-12-15 08:30:00"));
}

void TestParseTools::endPairInsideFirstPicture()
{
    // An FF D9 inside the first stream ends it there; what follows is taken
    // for the next sections.
    QByteArray pic = F::jpeg(16, 40);
    // Inserted after the first four bytes, so the first stream is those four plus FF D9, the 6
    // bytes expected below.
    pic.insert(4, QByteArray("\xFF\xD9", 2));
    const LogCapture log;
    const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "early.jpg", pic));
    QCOMPARE(log.messages().first(), QString("jpeg结尾"));
    QCOMPARE(log.messages().at(1), QString("现场照片读取结束,长度： 6"));
    QVERIFY(!e.isValid());
}

void TestParseTools::blockScanMatchesByteScan()
{
    // Dense FF and D9 bytes, with pairs straddling block boundaries.
    QRandomGenerator rng(7);
    for (int round = 0; round < 40; ++round) {
        // Three full blocks of 65536 bytes and 3392 more, so the scan also ends in a partly filled
        // block.
        QByteArray data(200000, '\0');
        for (char &c : data) {
            const quint32 r = rng.bounded(1000);
            // With the values that r % 256 adds, FF comes up in 6 of 1000 draws and D9 in 7, which
            // makes about eight pairs in a round.
            c = char(r < 3 ? 0xFF : r < 6 ? 0xD9 : r % 256);
        }
        // Alternates between the first and second block boundary, 65536 and 131072.
        const int boundary = 65536 * (1 + round % 2);
        if (round % 3 == 0) {
            data[boundary - 1] = char(0xFF);
            data[boundary] = char(0xD9);
            // Clears all bytes before the FF, so the pair across the boundary is the first one
            // found. The replacement has the same length and moves nothing.
            data.replace(0, boundary - 1, QByteArray(boundary - 1, '\x11'));
        }
        const QString path = F::write(dir.path(), "scan.bin", data);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        SectionReader reader(&file);
        int from = 0;
        for (;;) {
            QByteArray buffer;
            const bool found = reader.scanJpegEnd(buffer);
            const int end = naiveJpegEnd(data, from);
            QCOMPARE(found, end >= 0);
            // Without an end pair the length is -1, and mid then returns everything left: a failed
            // scan still hands over the bytes it consumed.
            QCOMPARE(buffer, data.mid(from, found ? end - from : -1));
            if (!found)
                break;
            from = end;
            // The scan reads whole blocks, so bytes after the pair are already in the reader. This
            // read must get them first, without a gap or repeat.
            QCOMPARE(reader.read(3), data.mid(from, 3));
            // Fewer than three bytes may be left, so the position is held at the end of the data.
            from = qMin(from + 3, data.size());
        }
    }
}

void TestParseTools::sectionLimit()
{
    // The pair sits at 3000 and 3001, so the stream is 3002 bytes long, which the two limits below
    // fall short of and meet exactly.
    QByteArray data(5000, '\x11');
    data[3000] = char(0xFF);
    data[3001] = char(0xD9);
    QBuffer device(&data);
    QVERIFY(device.open(QIODevice::ReadOnly));

    // A stream whose end lies past the limit stops at the limit, unappended.
    {
        SectionReader reader(&device, 2000);
        QByteArray buffer("abc");
        QVERIFY(!reader.scanJpegEnd(buffer));
        QVERIFY(reader.limitReached());
        QVERIFY(buffer.size() <= 2000);
        QVERIFY(buffer.startsWith("abc"));
    }
    // The first reader has moved the device on; a new reader starts at the device's current
    // position.
    device.seek(0);
    {
        // The limit is inclusive: a stream of exactly 3002 bytes passes.
        SectionReader reader(&device, 3002);
        QByteArray buffer;
        QVERIFY(reader.scanJpegEnd(buffer));
        QVERIFY(!reader.limitReached());
        QCOMPARE(buffer, data.left(3002));
        // Above the limit nothing is read: the next read starts where it was.
        QVERIFY(reader.read(3003).isEmpty());
        QCOMPARE(reader.read(10), data.mid(3002, 10));
        // Within the limit but past the end: what remains.
        QCOMPARE(reader.read(3000), data.mid(3012));
        QVERIFY(reader.read(1).isEmpty());
        QVERIFY(reader.read(-5).isEmpty());
    }
    // A limit outside the range is brought to its nearest end, 0 or MaxSectionSize.
    QCOMPARE(SectionReader(&device, -1).sectionLimit(), qint64(0));
    QCOMPARE(SectionReader(&device, 1LL << 40).sectionLimit(), SectionReader::MaxSectionSize);

    // One read taking part of a block and the rest from the device.
    QByteArray big(300000, '\0');
    // The pattern repeats every 251 bytes, which does not divide a block of 65536, so a block put
    // in the wrong place changes the bytes.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 % 251);
    QBuffer bigDevice(&big);
    QVERIFY(bigDevice.open(QIODevice::ReadOnly));
    SectionReader reader(&bigDevice);
    QCOMPARE(reader.read(100), big.left(100));
    QCOMPARE(reader.read(250000), big.mid(100, 250000));
    // Asks for 100000 where 300000 - 250100 = 49900 are left.
    QCOMPARE(reader.read(100000), big.mid(250100));
}

void TestParseTools::thermalCropKeepsPixels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("generated, seed 1") << SampleGenerator::generate(1, true);
    QTest::newRow("generated without photo, seed 5") << SampleGenerator::generate(5, false);
    QTest::newRow("fixture") << F::complete(true);
    // A single-channel picture, because cropping must work for pixel formats other than colour as
    // well.
    QImage grey(40, 60, QImage::Format_Grayscale8);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            grey.setPixel(x, y, uint(x * 5 + y));
    QByteArray greyJpeg;
    QBuffer buffer(&greyJpeg);
    buffer.open(QIODevice::WriteOnly);
    grey.save(&buffer, "JPG");
    // The file stops after the matrix; the thermal picture is set before the parse fails, and
    // nothing else is looked at.
    QTest::newRow("grey picture") << greyJpeg + F::header(4, 3) + F::matrix(4, 3);
}

void TestParseTools::thermalCropKeepsPixels()
{
    QFETCH(QByteArray, bytes);
    const int end = SampleLayout::jpegEnd(bytes, 0);
    QVERIFY(end > 0);
    const QImage decoded = QImage::fromData(bytes.left(end));
    // The reference result: decode the whole stream, then copy all but 13 rows at each end.
    const QImage expected = decoded.copy(0, 13, decoded.width(), decoded.height() - 26);

    QImage shown;
    {
        const ParseEntiy e = ParseTools::parseFile(F::write(dir.path(), "crop.jpg", bytes));
        QCOMPARE(e.thermalImage, expected);
        QCOMPARE(e.thermalImage.format(), expected.format());
        // QImage's comparison ignores resolution and text entries, so they are checked apart from
        // the pixels.
        QCOMPARE(e.thermalImage.dotsPerMeterX(), expected.dotsPerMeterX());
        QCOMPARE(e.thermalImage.textKeys(), expected.textKeys());
        shown = e.thermalImage;
    }
    // The cropped picture outlives the record, and writing to one copy
    // leaves the others alone.
    QCOMPARE(shown, expected);
    QImage edited = shown;
    // Writing makes edited detach from the data it shares with shown.
    edited.setPixel(0, 0, 0xFF123456);
    QCOMPARE(shown, expected);
    QVERIFY(edited != shown);
    shown.fill(Qt::white);
    // The last pixel of the last row shows that the fill covered the full cropped area.
    QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1), qRgb(255, 255, 255));
}

void TestParseTools::byteHelpers()
{
    // Values are read low byte first, missing bytes count as zero and surplus ones are ignored: F0
    // 00 99 gives 240, and 00 00 01 as an int gives 65536.
    QCOMPARE(ParseTools::bytesToUShort(QByteArray()), quint16(0));
    QCOMPARE(ParseTools::bytesToUShort(QByteArray("\x07", 1)), quint16(7));
    QCOMPARE(ParseTools::bytesToUShort(QByteArray("\xF0\x00\x99", 3)), quint16(240));
    QCOMPARE(ParseTools::bytesToUShort(QByteArray("\xFF\xFF", 2)), quint16(65535));
    QCOMPARE(ParseTools::bytesToInt(QByteArray("\x68", 1)), qint32(104));
    QCOMPARE(ParseTools::bytesToInt(QByteArray("\xFE\xFF\xFF\xFF", 4)), qint32(-2));
    QCOMPARE(ParseTools::bytesToInt(QByteArray("\x00\x00\x01", 3)), qint32(65536));

    QVERIFY(!ParseTools::fileExists(QString()));
    QVERIFY(!ParseTools::fileExists(dir.filePath("nothing")));
    // A file of zero bytes counts as not existing, which is why the empty file above logs the same
    // as a missing one.
    QVERIFY(!ParseTools::fileExists(F::write(dir.path(), "zero", QByteArray())));
    QVERIFY(ParseTools::fileExists(F::write(dir.path(), "one", QByteArray("x"))));
    QVERIFY(ParseTools::checkJpeg(F::write(dir.path(), "head", QByteArray("\xFF\xD8\xFF", 3))));
    // The third byte counts too: FF D8 alone does not make a JPEG here.
    QVERIFY(!ParseTools::checkJpeg(F::write(dir.path(), "head2", QByteArray("\xFF\xD8\xFE", 3))));
}

QTEST_GUILESS_MAIN(TestParseTools)
#include "tst_parsetools.moc"
