/*
 * Checks how much memory a picture is expected to take and the limit it is held against.
 * ImageBudget is tested for its size arithmetic and for where its limit comes from, JpegFrame for
 * what it reads from JPEG headers, and PictureDecoder for combining both with real decoding. The
 * header tests feed on streams put together by be16, segment, frame and scan, which carry no
 * picture data, while decoder uses images that encoded has really compressed. settingOrder changes
 * settings shared by the whole process and puts them back to the default at its end.
 */
#include "imagebudget.h"
#include "jpegframe.h"
#include "picturedecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

namespace {

// Typed as qint64 so that products such as 1024 * MiB are worked out in 64 bits.
constexpr qint64 MiB = 1024 * 1024;

QByteArray be16(int value)
{
    // Starting from a QByteArray makes the plus append a byte instead of adding two integers. 8000
    // is 0x1F40 and gives the bytes 1F 40.
    return QByteArray(1, char(value >> 8)) + char(value & 0xFF);
}

// A segment: marker, big-endian length that counts itself, payload.
QByteArray segment(uchar marker, const QByteArray &payload)
{
    // The 2 is for the length field itself; the two marker bytes are not counted. A payload of 65
    // bytes gets the length 67.
    return QByteArray(1, char(0xFF)) + char(marker) + be16(payload.size() + 2) + payload;
}

// Frame of the given type and size with components given as sampling bytes.
QByteArray frame(uchar marker, int width, int height, const QByteArray &sampling)
{
    // JPEG stores the height before the width. The leading 8 is the sample precision in bits, and
    // the last byte is the number of components.
    QByteArray payload = QByteArray(1, 8) + be16(height) + be16(width) + char(sampling.size());
    for (int i = 0; i < sampling.size(); ++i)
        payload += QByteArray(1, char(i + 1)) + sampling[i] + char(0);
    return segment(marker, payload);
}

// Writes the scan header only. A count below that of the frame describes a stream whose components
// arrive in separate scans.
QByteArray scan(int components)
{
    QByteArray payload(1, char(components));
    for (int i = 0; i < components; ++i)
        payload += QByteArray(1, char(i + 1)) + char(0);
    // The explicit length is needed because the literal begins with a zero byte, where a plain C
    // string would end.
    return segment(0xDA, payload + QByteArray("\x00\x3F\x00", 3));
}

const QByteArray Start("\xFF\xD8", 2);
const QByteArray Subsampled("\x22\x11\x11", 3); // 4:2:0
const QByteArray Full("\x11\x11\x11", 3);       // 4:4:4

// JPEG is lossy, so the result must not be compared with the source image but with what Qt decodes
// from the same bytes.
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

} // namespace

class TestImageBudget : public QObject
{
    Q_OBJECT
private slots:
    void imageBytes_data();
    void imageBytes();
    void parseMiB_data();
    void parseMiB();
    void settingOrder();
    void frames_data();
    void frames();
    void decoder();
};

void TestImageBudget::imageBytes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("RGB32 512 x 512") << QSize(512, 512) << int(QImage::Format_RGB32) << MiB;
    QTest::newRow("grey 1024 x 1024") << QSize(1024, 1024) << int(QImage::Format_Grayscale8) << MiB;
    // Lines are rounded up to whole 32-bit words: 3 grey pixels take 4 bytes, 33 mono bits take 8,
    // and 5 RGB888 pixels take 16 instead of 15.
    QTest::newRow("grey lines padded to 4 bytes")
        << QSize(3, 2) << int(QImage::Format_Grayscale8) << qint64(8);
    QTest::newRow("mono 33 bits a line") << QSize(33, 1) << int(QImage::Format_Mono) << qint64(8);
    QTest::newRow("RGB888 lines padded")
        << QSize(5, 10) << int(QImage::Format_RGB888) << qint64(16 * 10);
    QTest::newRow("unknown format counts 4 bytes")
        << QSize(10, 10) << int(QImage::Format_Invalid) << qint64(400);
    QTest::newRow("no width") << QSize(0, 5) << int(QImage::Format_RGB32) << qint64(0);
    QTest::newRow("invalid size") << QSize() << int(QImage::Format_RGB32) << qint64(0);
    // Far past 32 bits.
    QTest::newRow("RGB32 65535 x 65535")
        << QSize(65535, 65535) << int(QImage::Format_RGB32) << qint64(17179344900);
}

void TestImageBudget::imageBytes()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(qint64, bytes);
    QCOMPARE(ImageBudget::imageBytes(size, QImage::Format(format)), bytes);
    // Compares the arithmetic with a real QImage, but leaves out empty and invalid images and
    // those of 64 MiB or more, so the 65535 x 65535 row does not allocate 16 GiB.
    if (bytes > 0 && bytes < 64 * MiB && format != QImage::Format_Invalid)
        QCOMPARE(qint64(QImage(size, QImage::Format(format)).sizeInBytes()), bytes);
}

void TestImageBudget::parseMiB_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("mib");
    QTest::newRow("default") << "256" << true << 256;
    QTest::newRow("spaces") << " 12 " << true << 12;
    QTest::newRow("no limit") << "0" << true << 0;
    QTest::newRow("largest") << "16777216" << true << ImageBudget::MaxMiB;
    QTest::newRow("too large") << "16777217" << false << -1;
    QTest::newRow("past 64 bits") << "99999999999999999999" << false << -1;
    QTest::newRow("negative") << "-1" << false << -1;
    QTest::newRow("fraction") << "1.5" << false << -1;
    QTest::newRow("word") << "lots" << false << -1;
    QTest::newRow("empty") << "" << false << -1;
}

void TestImageBudget::parseMiB()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, mib);
    // Failing rows expect this same -1, so a parser that stores 0 or a partial number before
    // refusing the text is caught.
    int value = -1;
    QCOMPARE(ImageBudget::parseMiB(text, value), ok);
    QCOMPARE(value, mib);
}

// The value from setMiB wins over the environment variable, which wins over the default. A
// negative value takes the override away again.
void TestImageBudget::settingOrder()
{
    qunsetenv("CALIDRA_MAX_IMAGE_MB");
    ImageBudget::setMiB(-1);
    QCOMPARE(ImageBudget::mib(), ImageBudget::DefaultMiB);
    QCOMPARE(ImageBudget::bytes(), 256 * MiB);
    QCOMPARE(ImageBudget::overriddenMiB(), -1);

    // No reset comes between these changes and the reads, so the variable must not be cached from
    // an earlier call.
    qputenv("CALIDRA_MAX_IMAGE_MB", "1024");
    QCOMPARE(ImageBudget::bytes(), 1024 * MiB);
    qputenv("CALIDRA_MAX_IMAGE_MB", "not a number"); // ignored
    QCOMPARE(ImageBudget::mib(), ImageBudget::DefaultMiB);
    qputenv("CALIDRA_MAX_IMAGE_MB", "3");

    ImageBudget::setMiB(7);
    QCOMPARE(ImageBudget::mib(), 7);
    QCOMPARE(ImageBudget::overriddenMiB(), 7);
    // 0 is a setting of its own, not a missing one: the variable still holds 3 here and must not
    // come through.
    ImageBudget::setMiB(0);
    QCOMPARE(ImageBudget::bytes(), qint64(0));
    // setMiB lowers a value that is too large to the maximum, whereas parseMiB refuses it.
    ImageBudget::setMiB(ImageBudget::MaxMiB + 5);
    QCOMPARE(ImageBudget::mib(), ImageBudget::MaxMiB);
    ImageBudget::setMiB(-1);
    QCOMPARE(ImageBudget::mib(), 3);
    qunsetenv("CALIDRA_MAX_IMAGE_MB");

    // Rounds up, so one byte past a full MiB already counts as 2.
    QCOMPARE(ImageBudget::toMiB(0), qint64(0));
    QCOMPARE(ImageBudget::toMiB(1), qint64(1));
    QCOMPARE(ImageBudget::toMiB(MiB), qint64(1));
    QCOMPARE(ImageBudget::toMiB(MiB + 1), qint64(2));
}

void TestImageBudget::frames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QSize>("size"); // invalid when no frame is found
    QTest::addColumn<qint64>("coefficients");

    // The application and table segments stand before the frame, so the reader has to step over
    // them by their lengths.
    const QByteArray app = segment(0xE0, QByteArray("JFIF\0\x01\x01", 7) + QByteArray(7, '\0'));
    const QByteArray tables = segment(0xDB, QByteArray(65, '\x01'));
    // 8000 x 8000 at 4:2:0: 1000 x 1000 luma blocks and 500 x 500 of each
    // chroma, 128 bytes a block.
    const qint64 big420 = (1000LL * 1000 + 2 * 500 * 500) * 128;

    QTest::newRow("baseline") << Start + app + tables + frame(0xC0, 8000, 8000, Subsampled) +
                                     scan(3)
                              << QSize(8000, 8000) << qint64(0);
    QTest::newRow("progressive 4:2:0")
        << Start + app + frame(0xC2, 8000, 8000, Subsampled) + scan(3) << QSize(8000, 8000)
        << big420;
    QTest::newRow("progressive, no scan yet")
        << Start + frame(0xC2, 8000, 8000, Subsampled) << QSize(8000, 8000) << big420;
    // 17 x 9 pixels need 3 x 2 blocks per component, which makes 18 blocks or 2304 bytes.
    QTest::newRow("progressive 4:4:4, MCU padding")
        << Start + frame(0xC2, 17, 9, Full) + scan(1) << QSize(17, 9) << qint64(3 * 3 * 2 * 128);
    // 4:2:0 at 17 x 9: luma 3 x 2 blocks padded to 4 x 2, chroma 2 x 1 each.
    QTest::newRow("progressive 4:2:0, odd size")
        << Start + frame(0xC2, 17, 9, Subsampled) + scan(3) << QSize(17, 9)
        << qint64((4 * 2 + 2 * 2 * 1) * 128);
    QTest::newRow("arithmetic progressive")
        << Start + frame(0xCA, 16, 16, Full) + scan(3) << QSize(16, 16) << qint64(3 * 4 * 128);
    // A sequential frame costs coefficients too when its components come in separate scans.
    QTest::newRow("sequential, one component a scan")
        << Start + frame(0xC0, 16, 8, Full) + scan(1) << QSize(16, 8) << qint64(3 * 2 * 128);
    QTest::newRow("grey progressive")
        << Start + frame(0xC2, 64, 64, QByteArray("\x11", 1)) + scan(1) << QSize(64, 64)
        << qint64(64 * 128);
    QTest::newRow("fill bytes before markers")
        << Start + QByteArray("\xFF\xFF", 2) + frame(0xC2, 8, 8, Full) + scan(3) << QSize(8, 8)
        << qint64(3 * 128);
    QTest::newRow("sampling factor 0 counts as 1")
        << Start + frame(0xC2, 8, 8, QByteArray("\x00", 1)) + scan(1) << QSize(8, 8) << qint64(128);
    // 0xC4 lies among the frame markers, so a test on the range alone would take this table for a
    // frame.
    QTest::newRow("Huffman table segment is not a frame")
        << Start + segment(0xC4, QByteArray(20, '\x01')) + frame(0xC0, 8, 8, Full) + scan(3)
        << QSize(8, 8) << qint64(0);
    // Nine bytes reach just to the end of the width. The size could be read, but without its
    // components the frame must not count.
    QTest::newRow("frame cut short")
        << Start + frame(0xC2, 8000, 8000, Subsampled).left(9) << QSize() << qint64(0);
    // The length counts its own two bytes, so 1 is impossible and gives no way to the next
    // segment.
    QTest::newRow("length below 2")
        << Start + QByteArray("\xFF\xC2\x00\x01", 4) + QByteArray(20, 1) << QSize() << qint64(0);
    QTest::newRow("empty") << QByteArray() << QSize() << qint64(0);
    QTest::newRow("end before frame")
        << Start + QByteArray("\xFF\xD9", 2) + frame(0xC2, 8, 8, Full) << QSize() << qint64(0);
}

void TestImageBudget::frames()
{
    QFETCH(QByteArray, stream);
    QFETCH(QSize, size);
    QFETCH(qint64, coefficients);
    const JpegFrame f(stream);
    // A default QSize is invalid, so rows without a frame expect hasFrame to be false and skip the
    // size comparison.
    QCOMPARE(f.hasFrame(), size.isValid());
    if (size.isValid())
        QCOMPARE(f.size(), size);
    QCOMPARE(f.coefficientBytes(), coefficients);
    QCOMPARE(f.buffersWholeImage(), coefficients > 0);
}

void TestImageBudget::decoder()
{
    QImage image(100, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 4, (x * y) & 0xFF));

    const QByteArray baseline = encoded(image, false);
    PictureDecoder plain(baseline);
    QCOMPARE(plain.size(), QSize(100, 60));
    QCOMPARE(plain.neededBytes(), qint64(100 * 60 * 4));
    // The limit is inclusive: 24000 bytes fit into 24000 but not into 23999. A limit of 0 means no
    // limit.
    QVERIFY(plain.fits(100 * 60 * 4));
    QVERIFY(!plain.fits(100 * 60 * 4 - 1));
    QVERIFY(plain.fits(0));
    // Sizing first changes nothing in what the picture decodes to.
    QCOMPARE(plain.decode(), QImage::fromData(baseline));

    const QByteArray progressive = encoded(image, true);
    PictureDecoder layered(progressive);
    QCOMPARE(layered.size(), QSize(100, 60));
    QVERIFY(layered.neededBytes() > plain.neededBytes());
    // The coefficient share is read from the encoded stream, since the encoder chooses the
    // subsampling and the test does not fix it.
    QCOMPARE(layered.neededBytes(),
             plain.neededBytes() + JpegFrame(progressive).coefficientBytes());
    QCOMPARE(layered.decode(), QImage::fromData(progressive));

    // Begins like a JPEG but holds no frame. Such data must give an invalid size, no bytes and a
    // null image.
    PictureDecoder garbage(QByteArray("\xFF\xD8\xFF\x00", 4) + " nothing here \xFF\xD9");
    QVERIFY(!garbage.size().isValid());
    QCOMPARE(garbage.neededBytes(), qint64(0));
    QVERIFY(garbage.decode().isNull());
    QVERIFY(PictureDecoder(QByteArray()).decode().isNull());
}

// QImage and its codecs need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestImageBudget)
#include "tst_imagebudget.moc"
