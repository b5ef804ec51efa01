/*
 * Checks the pictures ImageThread renders against a slow reference that works them out one pixel
 * at a time, then checks how a running worker hands them over. Seeded helpers make the grey data
 * and photos, literalThermal and literalFused give the expected picture, and firstDifference names
 * the first pixel that departs from it. The pixel tests mostly call the render methods directly on
 * the test thread. The delivery tests start the worker and take its picture through availableFuse,
 * either queued to a receiver on the test thread or by a direct connection followed by wait.
 */
#include "colortables.h"
#include "fusion.h"
#include "imagethread.h"
#include "smoothscale.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <climits>
#include <map>

// Lets a pixel format be a column of test data, which addColumn and QFETCH can only handle for a
// declared metatype.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// One byte a pixel, row after row with no padding. The same seed gives the same bytes, so a
// failure comes back on the next run.
QByteArray randomGrey(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray grey(width * height, Qt::Uninitialized);
    for (char &c : grey)
        c = char(random.bounded(256));
    return grey;
}

// Random colours; where the format keeps alpha, a mix of opaque, transparent
// and half-transparent pixels, so premultiplied rounding shows.
QImage randomPhoto(QImage::Format format, int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    // Every format starts from the same unpremultiplied pixels for a given seed and size; the
    // conversion at the end is the only thing that differs between formats.
    QImage argb(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const quint32 v = random.generate();
            const int pick = random.bounded(4);
            // Of the four picks, 0 gives a transparent pixel, 1 a partly transparent one and the
            // other two an opaque one. The upper bound is exclusive, so the partial alpha runs
            // from 1 to 254 and never repeats the other two cases.
            const int alpha = pick == 0 ? 0 : pick == 1 ? random.bounded(1, 255) : 255;
            argb.setPixel(x, y,
                          qRgba(int(v & 0xff), int((v >> 8) & 0xff), int(v >> 16) & 0xff, alpha));
        }
    }
    return argb.convertToFormat(format);
}

QImage uniformPhoto(int width, int height, QRgb colour)
{
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(colour);
    return photo;
}

// The renderer written out pixel by pixel, the way the rules read; the fast
// renderer must match it for every photo format.
QImage literalThermal(const QByteArray &grey, int width, int height, int palette)
{
    // A plain int product, so this reference is for small grids; thermalNull checks the
    // overflowing sizes without calling it.
    const int n = width * height;
    if (n == 0 || n != grey.size())
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The cast matters where char is signed: grey 200 would otherwise read as -56 and
            // index before the start of the table.
            const int v = uchar(grey[x + width * y]);
            // The palette must be a valid index here. Tests with an index outside the tables pass
            // the table they expect instead.
            const ColorLutEntry &e = colorLutTable[std::size_t(palette)][std::size_t(v)];
            picture.setPixelColor(x, y, QColor(e[0], e[1], e[2], 255));
        }
    }
    return picture;
}

// The expected fusion: render the palette picture, scale whichever picture has more bytes to the
// size of the other, then mix each channel by the rate. The photo is taken by value because it may
// be replaced by its scaled copy.
QImage literalFused(QImage photo, const QByteArray &grey, int width, int height, int palette,
                    int rate)
{
    QImage p = literalThermal(grey, width, height, palette);
    // A null picture has no bytes, so a bad grey array and a missing photo both end here with a
    // null result.
    if (p.sizeInBytes() < 1 || photo.sizeInBytes() < 1)
        return QImage();
    // Qt 5.15's smooth scaling, which tst_smoothscale holds to Qt 5's own
    // pictures on either Qt.
    if (p.sizeInBytes() > photo.sizeInBytes())
        p = smoothScaled(p, photo.width(), photo.height());
    else
        photo = smoothScaled(photo, p.width(), p.height());
    // The weight of the palette picture; the photo gets the rest. At rate 30 these are about 0.3
    // and 0.7, so palette 50 over photo 100 gives 15 + 70 = 85. The order of the float steps
    // decides the last bit, and with it some truncated results.
    const float k = float(rate) / 100.0f;
    const float j = 1.0f - k;
    auto channel = [&](int b, int a) {
        // volatile: each product is rounded to float before the sum, even
        // where the compiler could fuse multiply and add.
        const volatile float pb = float(b) * k;
        const volatile float pa = float(a) * j;
        const float s = pb + pa;
        // The conversion cuts the fraction off, it doesn't round: 76.5 becomes 76. Only the upper
        // end is clamped, which is enough for the rates from 0 to 100 that the tests pass in here.
        const int v = int(s);
        return v > 255 ? 255 : v;
    };
    QImage result(photo.width(), photo.height(), QImage::Format_RGB32);
    for (int x = 0; x < result.width(); ++x) {
        for (int y = 0; y < result.height(); ++y) {
            // pixelColor reads any format and undoes premultiplication, so the reference needs no
            // code per format. The alpha it returns is left out of the blend, and the result is
            // opaque.
            const QColor a = photo.pixelColor(x, y);
            const QColor b = p.pixelColor(x, y);
            result.setPixelColor(x, y,
                                 QColor(channel(b.red(), a.red()), channel(b.green(), a.green()),
                                        channel(b.blue(), a.blue()), 255));
        }
    }
    return result;
}

// Renders on the calling thread: the worker is set up but never started, so no signal or event
// loop is involved.
QImage fused(const QImage &photo, const QByteArray &grey, int width, int height, int palette,
             int rate)
{
    ImageThread thread(ImageThread::FuseMode);
    thread.setFuseData(photo, grey, width, height, palette, rate);
    return thread.renderFused();
}

// Returns an empty string when the pictures match, so callers test isEmpty and print the text
// otherwise. Size and format are compared first, which also keeps the pixel loop inside both
// pictures.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size() || actual.format() != expected.format()) {
        return QStringLiteral("size %1x%2 format %3, expected %4x%5 format %6")
            .arg(actual.width())
            .arg(actual.height())
            .arg(actual.format())
            .arg(expected.width())
            .arg(expected.height())
            .arg(expected.format());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
}

// A Qt message handler is a plain function and can carry no state, so the list it fills has to be
// reached through a global. While this is null, captureLog drops the message.
QStringList *capturedLog = nullptr;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        capturedLog->append(message);
}

} // namespace

// Qt Test runs each slot once for every row that its _data partner adds, or just once where there
// is no partner.
class TestImageThread : public QObject
{
    Q_OBJECT

private slots:
    void thermalNull_data();
    void thermalNull();
    void thermalPixels_data();
    void thermalPixels();
    void fusionChannels_data();
    void fusionChannels();
    void sizeRule_data();
    void sizeRule();
    void fusedNull();
    void sameAsPerPixel_data();
    void sameAsPerPixel();
    void deliversOnce_data();
    void deliversOnce();
    void concurrentRenders();
    void photoAtFusionSizeBlendsTheSame_data();
    void photoAtFusionSizeBlendsTheSame();
    void reusedPaletteBlendsTheSame();
    void thermalModeDeliversThePalettePicture();
    void deliversAtTheDisplaySize();
};

void TestImageThread::thermalNull_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The length of the grey array, given apart from the sizes so that the two can disagree: 4 x 3
    // needs 12 bytes, and the rows offer 11 and 13.
    QTest::addColumn<int>("bytes");
    QTest::newRow("0 x 0") << 0 << 0 << 0;
    QTest::newRow("one byte short") << 4 << 3 << 11;
    QTest::newRow("one byte over") << 4 << 3 << 13;
    // The product of -2 and -3 is 6, equal to the byte count, so comparing the product alone would
    // let this through.
    QTest::newRow("negative sizes") << -2 << -3 << 6;
    // The product overflows an int; must be rejected, not wrapped.
    QTest::newRow("65535 x 65535") << 65535 << 65535 << 16;
    // Wrapped to 32 bits the product is 0, which would match the empty array.
    QTest::newRow("65536 x 65536") << 65536 << 65536 << 0;
}

void TestImageThread::thermalNull()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    ImageThread thread(ImageThread::FuseMode);
    // The photo is a good one, so a null fusion can only come from the grey data and its sizes.
    thread.setFuseData(uniformPhoto(8, 8, qRgb(1, 2, 3)), QByteArray(bytes, '\x40'), width, height,
                       int(ColorLut::Iron), 50);
    QVERIFY(thread.renderThermal().isNull());
    QVERIFY(thread.renderFused().isNull());
}

void TestImageThread::thermalPixels_data()
{
    QTest::addColumn<int>("palette");
    // The table the picture should be drawn with. It differs from the palette only in the rows
    // whose index names no table.
    QTest::addColumn<int>("table");
    QTest::newRow("spectra") << int(ColorLut::Spectra) << int(ColorLut::Spectra);
    QTest::newRow("iron") << int(ColorLut::Iron) << int(ColorLut::Iron);
    QTest::newRow("cool") << int(ColorLut::Cool) << int(ColorLut::Cool);
    QTest::newRow("whitehot") << int(ColorLut::WhiteHot) << int(ColorLut::WhiteHot);
    QTest::newRow("blackhot") << int(ColorLut::BlackHot) << int(ColorLut::BlackHot);
    // A palette index from a file that names no table renders the grey as is.
    QTest::newRow("index 5") << 5 << int(ColorLut::WhiteHot);
    QTest::newRow("index -1") << -1 << int(ColorLut::WhiteHot);
    QTest::newRow("index INT_MIN") << INT_MIN << int(ColorLut::WhiteHot);
}

void TestImageThread::thermalPixels()
{
    QFETCH(int, palette);
    QFETCH(int, table);
    // Every grey value, laid out on a wide non-square grid so that a swapped
    // x and y would show.
    const int width = 37;
    const int height = 7;
    QByteArray grey(width * height, Qt::Uninitialized);
    // The grid has 37 x 7 = 259 cells. As 97 is odd, the first 256 cells take each grey value
    // exactly once, and the last three repeat 0, 97 and 194.
    for (int i = 0; i < grey.size(); ++i)
        grey[i] = char((i * 97) % 256);

    ImageThread thread(ImageThread::FuseMode);
    // The palette picture needs no photo, so a null one must not stop it.
    thread.setFuseData(QImage(), grey, width, height, palette, 50);
    const QImage picture = thread.renderThermal();
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    const QString diff = firstDifference(picture, literalThermal(grey, width, height, table));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestImageThread::fusionChannels_data()
{
    // Photo and palette are the values of one channel before the blend, and expected is the value
    // after it.
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("photo");
    QTest::addColumn<int>("palette");
    QTest::addColumn<int>("expected");

    // Rate 30, photo (200, 100, 0), palette (0, 50, 255) gives (140, 85, 76).
    QTest::newRow("rate 30 red") << 30 << 200 << 0 << 140;
    QTest::newRow("rate 30 green") << 30 << 100 << 50 << 85;
    // 0.3 x 255 is 76.5, and the fraction is cut off.
    QTest::newRow("rate 30 blue") << 30 << 0 << 255 << 76;
    // In single precision 0.04 and 0.96 both fall short, so 3 blends to 2.
    QTest::newRow("rate 4, both 3") << 4 << 3 << 3 << 2;
    QTest::newRow("rate 50, 0.5 truncates") << 50 << 1 << 0 << 0;
    QTest::newRow("rate 100 is the palette") << 100 << 77 << 200 << 200;
    QTest::newRow("rate 0 is the photo") << 0 << 77 << 200 << 77;
    // Rates only a file can carry: clamped, never wrapped or negative.
    QTest::newRow("rate 150 goes below 0") << 150 << 255 << 0 << 0;
    // The weights become -0.5 and 1.5, so the sum is -127.5 and has to end at 0.
    QTest::newRow("rate -50 goes below 0") << -50 << 0 << 255 << 0;
    QTest::newRow("rate 200 goes above 255") << 200 << 0 << 255 << 255;
    // The weight is about 21 million, and 255 times that is over 5 billion, more than an int
    // holds. Converting to int before clamping would be undefined; the next row is the same case
    // below zero.
    QTest::newRow("rate INT_MAX") << INT_MAX << 0 << 255 << 255;
    QTest::newRow("rate INT_MIN") << INT_MIN << 0 << 255 << 0;
}

void TestImageThread::fusionChannels()
{
    QFETCH(int, rate);
    QFETCH(int, photo);
    QFETCH(int, palette);
    QFETCH(int, expected);
    // WhiteHot maps grey v to (v, v, v); seven pixels cover both the wide and
    // the one-by-one path of the blend.
    const int width = 7;
    // Both pictures are 7 x 1, so no scaling takes part and the values reach the blend unchanged.
    const QImage result =
        fused(uniformPhoto(width, 1, qRgb(photo, photo, photo)), QByteArray(width, char(palette)),
              width, 1, int(ColorLut::WhiteHot), rate);
    QCOMPARE(result.size(), QSize(width, 1));
    for (int x = 0; x < width; ++x)
        QCOMPARE(result.pixel(x, 0), qRgb(expected, expected, expected));
}

void TestImageThread::sizeRule_data()
{
    // The fused picture takes the size of the picture with fewer bytes, and on a tie that of the
    // palette picture, which counts four bytes for each grey pixel.
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("grey");
    QTest::addColumn<QSize>("expected");

    // Both take 200 x 100 x 4 = 80000 bytes. The tie goes to the grey size, although the shape
    // differs.
    QTest::newRow("equal bytes: photo stretched")
        << QImage::Format_RGB32 << QSize(200, 100) << QSize(100, 200) << QSize(100, 200);
    QTest::newRow("larger photo shrinks")
        << QImage::Format_RGB32 << QSize(480, 640) << QSize(240, 320) << QSize(240, 320);
    QTest::newRow("smaller photo: palette picture shrinks")
        << QImage::Format_RGB32 << QSize(160, 120) << QSize(256, 192) << QSize(160, 120);
    // The photo has 320 x 400 = 128000 bytes against 240 x 320 x 4 = 307200, so the palette
    // picture is brought to the photo's size even though that has more pixels.
    QTest::newRow("grey photo, more pixels but fewer bytes")
        << QImage::Format_Grayscale8 << QSize(320, 400) << QSize(240, 320) << QSize(320, 400);
    QTest::newRow("grey photo, as many bytes")
        << QImage::Format_Grayscale8 << QSize(480, 640) << QSize(240, 320) << QSize(240, 320);
    // 19 grey pixels take 20 bytes a line: 400 bytes, as many as 10 x 10 x 4.
    QTest::newRow("line padding counts")
        << QImage::Format_Grayscale8 << QSize(19, 20) << QSize(10, 10) << QSize(10, 10);
}

void TestImageThread::sizeRule()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, photo);
    QFETCH(QSize, grey);
    QFETCH(QSize, expected);
    const QImage picture = randomPhoto(format, photo.width(), photo.height(), 7);
    const QByteArray bytes = randomGrey(grey.width(), grey.height(), 8);
    const QImage result =
        fused(picture, bytes, grey.width(), grey.height(), int(ColorLut::Iron), 60);
    // The row's size is written out by hand. literalFused follows the same size rule as the
    // renderer, so comparing with it alone would miss a mistake made in both.
    QCOMPARE(result.size(), expected);
    QCOMPARE(result.format(), QImage::Format_RGB32);
    const QString diff = firstDifference(
        result, literalFused(picture, bytes, grey.width(), grey.height(), int(ColorLut::Iron), 60));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// A photo or a grey array with nothing in it gives a null picture instead of a failure, and so
// does a worker that was never given data.
void TestImageThread::fusedNull()
{
    const QByteArray grey = randomGrey(4, 4, 1);
    QVERIFY(fused(QImage(), grey, 4, 4, int(ColorLut::Iron), 50).isNull());
    QVERIFY(
        fused(QImage(0, 5, QImage::Format_RGB32), grey, 4, 4, int(ColorLut::Iron), 50).isNull());
    QVERIFY(fused(uniformPhoto(4, 4, qRgb(9, 9, 9)), QByteArray(), 0, 0, int(ColorLut::Iron), 50)
                .isNull());
    ImageThread neverSetUp(ImageThread::FuseMode);
    QVERIFY(neverSetUp.renderThermal().isNull());
    QVERIFY(neverSetUp.renderFused().isNull());
}

void TestImageThread::sameAsPerPixel_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("photo");

    const std::pair<const char *, QImage::Format> formats[] = {
        {"RGB32", QImage::Format_RGB32},
        {"ARGB32", QImage::Format_ARGB32},
        {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied},
        {"Grayscale8", QImage::Format_Grayscale8},
        {"RGB888", QImage::Format_RGB888},
        {"BGR888", QImage::Format_BGR888},
        {"RGBX8888", QImage::Format_RGBX8888},
        {"RGBA8888 premultiplied", QImage::Format_RGBA8888_Premultiplied},
        {"RGB16", QImage::Format_RGB16},
        {"RGBA64", QImage::Format_RGBA64},
    };
    // The grey image is 37 x 23: an odd width, so the last pixels of a line
    // take the narrow path. The photo is scaled (larger), kept as it is (same
    // pixels) or the palette picture is scaled to it (smaller).
    const std::pair<const char *, QSize> sizes[] = {
        {"larger", QSize(74, 46)}, {"same", QSize(37, 23)}, {"smaller", QSize(21, 13)}};
    // The size names hold in bytes for all these formats. The lightest larger photo, Grayscale8,
    // has 76 x 46 = 3496 bytes with padding, over the palette picture's 37 x 23 x 4 = 3404; the
    // heaviest smaller one, RGBA64, has 21 x 8 x 13 = 2184. A format added here must keep to that,
    // or its row takes another path than its name says.
    for (const auto &f : formats) {
        for (const auto &s : sizes)
            QTest::addRow("%s, %s", f.first, s.first) << f.second << s.second;
    }
}

void TestImageThread::sameAsPerPixel()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, photo);
    const int width = 37;
    const int height = 23;
    const QImage picture = randomPhoto(format, photo.width(), photo.height(), 11);
    // Makes sure the row really tests the format it names.
    QCOMPARE(picture.format(), format);
    const QByteArray grey = randomGrey(width, height, 12);
    // The palette moves on with each rate and wraps round, which brings in different tables
    // without running every pairing.
    int palette = 0;
    for (int rate : {0, 4, 30, 50, 99, 100}) {
        const QImage expected = literalFused(picture, grey, width, height, palette, rate);
        const QImage actual = fused(picture, grey, width, height, palette, rate);
        const QString diff = firstDifference(actual, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("rate %1: %2").arg(rate).arg(diff)));
        palette = (palette + 1) % ColorLutCount;
    }
}

void TestImageThread::deliversOnce_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withGrey");
    QTest::addColumn<bool>("withPhoto");
    QTest::addColumn<int>("deliveries");
    // Also true for the row that delivers nothing, because the received picture then stays as it
    // was created, null.
    QTest::addColumn<bool>("nullPicture");
    QTest::newRow("picture") << int(ImageThread::FuseMode) << true << true << 1 << false;
    // Missing input still sends one signal, with a null picture, so a receiver waiting for an
    // answer gets one.
    QTest::newRow("no grey: null picture")
        << int(ImageThread::FuseMode) << false << true << 1 << true;
    QTest::newRow("no photo: null picture")
        << int(ImageThread::FuseMode) << true << false << 1 << true;
    QTest::newRow("other mode: nothing") << 0 << true << true << 0 << true;
}

// The canvas's way: finished deletes the worker, the picture arrives queued
// on this thread, the receiver stops and waits for the worker.
void TestImageThread::deliversOnce()
{
    QFETCH(int, mode);
    QFETCH(bool, withGrey);
    QFETCH(bool, withPhoto);
    QFETCH(int, deliveries);
    QFETCH(bool, nullPicture);

    const QImage photo = withPhoto ? randomPhoto(QImage::Format_RGB32, 48, 64, 3) : QImage();
    const QByteArray grey = withGrey ? randomGrey(24, 32, 4) : QByteArray();
    // Rendered before the log is captured: fused destroys a worker of its own, and the test counts
    // the lines that destruction logs.
    const QImage expected = fused(photo, grey, 24, 32, int(ColorLut::Cool), 35);

    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);

    auto *thread = new ImageThread(mode);
    // A queued signal has to copy its arguments, and Qt can only do that for a registered type.
    // Without this the ImageThread pointer could not cross from the worker to this thread.
    QVERIFY(QMetaType::type("ImageThread*") != QMetaType::UnknownType);
    thread->setFuseData(photo, grey, 24, 32, int(ColorLut::Cool), 35);
    // Becomes null when the worker is deleted, which gives the test something to wait for.
    QPointer<ImageThread> alive(thread);
    int count = 0;
    QImage received;
    // Lives on the test thread, so a signal emitted by the worker is queued here. The picture and
    // finished come through the same event queue in the order they were sent, so the handler below
    // can still use the worker before deleteLater takes it.
    QObject receiver;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &ImageThread::availableFuse, &receiver,
            [&](ImageThread *sender, QImage picture) {
                ++count;
                QCOMPARE(QThread::currentThread(), receiver.thread());
                QCOMPARE(sender, thread);
                sender->quit();
                sender->wait();
                received = picture;
            });
    thread->start(QThread::InheritPriority);
    // Runs the event loop while it waits; without that neither the picture nor the deletion would
    // be handled.
    QTRY_VERIFY(alive.isNull());
    // One more pass, so that a second picture still in the queue would be counted.
    QCoreApplication::processEvents();

    // Undone before the checks below, because a failing QCOMPARE returns at once and would leave
    // the handler writing to a list that no longer exists.
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    QCOMPARE(count, deliveries);
    QCOMPARE(received.isNull(), nullPicture);
    // Skipped for the other mode, where expected holds a real picture that was never sent.
    if (deliveries > 0)
        QCOMPARE(received, expected);
    // Matches a whole line such as "[ src/imagethread.cpp 42 ] ImageThread析构", with any path free
    // of spaces and any line number. Exactly one is expected, so the worker is destroyed once.
    const QRegularExpression line(QStringLiteral("^\\[ \\S*imagethread\\.cpp \\d+ \\] ") +
                                  QString::fromUtf8("ImageThread析构") + QStringLiteral("$"));
    QCOMPARE(log.filter(line).size(), 1);
}

// One worker for each palette, all sharing the same photo and grey data, so state leaking from one
// render into another would show up as a wrong picture.
void TestImageThread::concurrentRenders()
{
    const QImage photo = randomPhoto(QImage::Format_RGB32, 96, 128, 5);
    const QByteArray grey = randomGrey(48, 64, 6);
    // Keyed by worker. All of them are created before any is started or deleted, so no address is
    // used twice. Both maps are touched on the test thread alone, since the handler is queued to
    // the receiver, and need no lock.
    std::map<ImageThread *, QImage> expected;
    std::map<ImageThread *, int> count;
    QObject receiver;
    int finished = 0;
    for (int palette = 0; palette < ColorLutCount; ++palette) {
        auto *thread = new ImageThread(ImageThread::FuseMode);
        thread->setFuseData(photo, grey, 48, 64, palette, 20 * palette);
        expected[thread] = fused(photo, grey, 48, 64, palette, 20 * palette);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        // Counts destroyed workers, so the wait below ends only when every one has been deleted.
        connect(thread, &QObject::destroyed, &receiver, [&] { ++finished; });
        connect(thread, &ImageThread::availableFuse, &receiver,
                [&](ImageThread *sender, QImage picture) {
                    ++count[sender];
                    QCOMPARE(picture, expected[sender]);
                    sender->quit();
                    sender->wait();
                });
    }
    // Started in a loop of their own, after the expected pictures are rendered and the signals
    // connected, so that the workers can overlap.
    for (const auto &e : expected)
        e.first->start(QThread::InheritPriority);
    QTRY_COMPARE(finished, ColorLutCount);
    QCOMPARE(int(count.size()), ColorLutCount);
    for (const auto &c : count)
        QCOMPARE(c.second, 1);
}

void TestImageThread::photoAtFusionSizeBlendsTheSame_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("grey");
    // The size both pictures have when they are blended, written out by hand for each row.
    QTest::addColumn<QSize>("fusion");

    QTest::newRow("photo larger") << QImage::Format_RGB32 << QSize(96, 128) << QSize(48, 64)
                                  << QSize(48, 64);
    QTest::newRow("photo smaller")
        << QImage::Format_RGB32 << QSize(30, 20) << QSize(48, 64) << QSize(30, 20);
    // 40 x 20 and 20 x 40 both come to 3200 bytes, so the tie goes to the grey size.
    QTest::newRow("equal bytes, other shape")
        << QImage::Format_RGB32 << QSize(40, 20) << QSize(20, 40) << QSize(20, 40);
    // 3600 bytes against 40 x 30 x 4 = 4800, so the photo sets the size although it has three
    // times the pixels.
    QTest::newRow("more pixels, fewer bytes")
        << QImage::Format_Grayscale8 << QSize(60, 60) << QSize(40, 30) << QSize(60, 60);
    QTest::newRow("grey photo larger")
        << QImage::Format_Grayscale8 << QSize(100, 100) << QSize(30, 20) << QSize(30, 20);
    QTest::newRow("three bytes a pixel")
        << QImage::Format_RGB888 << QSize(81, 47) << QSize(33, 25) << QSize(33, 25);
    QTest::newRow("premultiplied alpha")
        << QImage::Format_ARGB32_Premultiplied << QSize(64, 48) << QSize(31, 17) << QSize(31, 17);
}

// Bringing the photo to the fusion size once per file changes no pixel of
// any blend.
void TestImageThread::photoAtFusionSizeBlendsTheSame()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, photo);
    QFETCH(QSize, grey);
    QFETCH(QSize, fusion);
    const QImage picture = randomPhoto(format, photo.width(), photo.height(), 11);
    const QByteArray bytes = randomGrey(grey.width(), grey.height(), 12);
    const QSize size = fusionSize(picture, grey);
    QCOMPARE(size, fusion);
    const QImage prepared = toFusionSize(picture, size);
    QCOMPARE(prepared.size(), fusion);
    for (const int rate : {0, 37, 100}) {
        // The prepared photo goes through the size rule a second time. Wherever it was scaled, it
        // now has the palette picture's size, so there is nothing left to scale whichever of the
        // two has more bytes.
        const QImage once = fused(prepared, bytes, grey.width(), grey.height(), 1, rate);
        const QImage every = fused(picture, bytes, grey.width(), grey.height(), 1, rate);
        QCOMPARE(once.size(), fusion);
        QVERIFY2(firstDifference(once, every).isEmpty(), qPrintable(firstDifference(once, every)));
    }
}

// A slider step of the same palette blends the kept palette picture.
void TestImageThread::reusedPaletteBlendsTheSame()
{
    // With the larger photo the palette picture keeps its 48 x 64; with the smaller one it is
    // scaled to 20 x 30. The kept picture has to be the one at the fusion size in both cases.
    for (const QSize photoSize : {QSize(96, 128), QSize(20, 30)}) {
        const QImage photo =
            randomPhoto(QImage::Format_RGB32, photoSize.width(), photoSize.height(), 21);
        const QByteArray grey = randomGrey(48, 64, 22);
        ImageThread first(ImageThread::FuseMode);
        first.setFuseData(photo, grey, 48, 64, int(ColorLut::Iron), 10);
        first.start();
        first.wait();
        // Read only after wait, when the worker has finished with it.
        const QImage kept = first.usedThermal();
        QCOMPARE(kept.size(), fusionSize(photo, QSize(48, 64)));

        ImageThread next(ImageThread::FuseMode);
        next.setFuseData(photo, grey, 48, 64, int(ColorLut::Iron), 73);
        // Grey data, palette and photo are those of the first run; only the rate moves, from 10 to
        // 73. That is what makes the kept picture fit.
        next.setReusableThermal(kept);
        const QImage reused = next.renderFused();
        QCOMPARE(reused, fused(photo, grey, 48, 64, int(ColorLut::Iron), 73));
    }
}

void TestImageThread::thermalModeDeliversThePalettePicture()
{
    const QByteArray grey = randomGrey(24, 32, 31);
    ImageThread thread(ImageThread::ThermalMode);
    thread.setFuseData(QImage(), grey, 24, 32, int(ColorLut::Cool), 35);
    QImage received;
    // A direct connection runs the lambda on the worker. This thread sits in wait and handles no
    // events, so a queued picture would not have arrived by the checks; once wait returns, reading
    // it is in order.
    connect(
        &thread, &ImageThread::availableFuse, &thread,
        [&](ImageThread *, QImage picture) { received = picture; }, Qt::DirectConnection);
    thread.start();
    thread.wait();
    QCOMPARE(received, literalThermal(grey, 24, 32, int(ColorLut::Cool)));
    QCOMPARE(thread.usedThermal(), received);
}

// The worker scales as the canvas used to, without smoothing, so the shown
// pixels are those of before.
void TestImageThread::deliversAtTheDisplaySize()
{
    const QImage photo = randomPhoto(QImage::Format_RGB32, 48, 64, 41);
    const QByteArray grey = randomGrey(24, 32, 42);
    // The fusion size is 24 x 32, so these enlarge it, leave it alone and shrink it. Two of them
    // don't keep its 3 to 4 shape exactly, so the picture must be stretched to fit, not fitted
    // inside.
    for (const QSize display : {QSize(513, 685), QSize(24, 32), QSize(7, 9)}) {
        ImageThread thread(ImageThread::FuseMode);
        thread.setFuseData(photo, grey, 24, 32, int(ColorLut::Spectra), 50);
        thread.setDisplaySize(display);
        const QImage full = thread.renderFused();
        QImage received;
        // Direct for the same reason as in the palette picture test: no event loop runs here
        // during wait.
        connect(
            &thread, &ImageThread::availableFuse, &thread,
            [&](ImageThread *, QImage picture) { received = picture; }, Qt::DirectConnection);
        thread.start();
        thread.wait();
        QCOMPARE(received, full.scaled(display, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QCOMPARE(received.size(), display);
    }
}

// Needs an event loop for the queued signals but no display, as QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TestImageThread)
#include "tst_imagethread.moc"
