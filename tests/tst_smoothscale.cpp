/*
 * Holds smoothScaled() to the pixels of Qt 5.15's smooth scaling, across image formats and across
 * the Qt version in use. A table names the format, both sizes and a stored digest; for each row a
 * source image is built from a fixed seed, scaled, and its result reduced to a digest for
 * comparison. Where the running Qt can serve as a reference itself, the picture is also compared
 * with QImage::scaled() directly. Seed, fill order and digest layout are tied to the stored
 * digests, so changing one of them invalidates the table. Unusual sizes and null input are checked
 * apart from it.
 */
#include "smoothscale.h"

#include <QCryptographicHash>
#include <QLibraryInfo>
#include <QRandomGenerator>
#include <QVersionNumber>
#include <QtTest>

// Needed for the QImage::Format column and for fetching it back in the test.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// Every byte of every line random, colour tables included: made without any
// of Qt's conversions, which round differently from one version to the next.
QImage craftedImage(QImage::Format format, const QSize &size, quint32 seed)
{
    // An explicit seed makes the generator repeat the same sequence on every run and platform,
    // which is what lets digests be stored at all.
    QRandomGenerator random(seed);
    QImage image(size, format);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        // Runs to bytesPerLine(), padding included, so the padding uses up random values too.
        // Stopping at the visible width would shift every later line: a one-bit line of 97 pixels
        // has 13 visible bytes but occupies 16.
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
            line[i] = uchar(random.generate());
    }
    // Both one-bit formats index a table of two colours. The colours are fixed and take nothing
    // from the generator.
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        image.setColorTable({qRgb(10, 200, 30), qRgb(250, 1, 99)});
    } else if (format == QImage::Format_Indexed8) {
        // Pixel bytes are random, so all 256 indices can occur and each needs an entry.
        QVector<QRgb> table;
        // Entries below 128 are opaque and the rest have alpha equal to their index, 128 to 255,
        // so scaling has to deal with translucent colours as well. Only one argument draws from
        // the generator, so the order in which arguments are evaluated cannot alter the table. The
        // table is drawn after the pixels, and that order is part of what the digests stand for.
        for (int i = 0; i < 256; ++i)
            table.append(qRgba(int(random.bounded(256)), i, 255 - i, i < 128 ? 255 : i));
        image.setColorTable(table);
    }
    return image;
}

// Format, size and the visible bytes of each line (padding is left as found).
QByteArray digest(const QImage &image)
{
    // MD5 serves only as a short fingerprint for comparing pictures. Format and size go in before
    // the pixels, so two results with equal bytes but another format or shape still differ.
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArray::number(int(image.format())));
    // The x keeps width and height apart: without it, 1 by 12 and 11 by 2 would both read 112.
    hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()));
    // Rounds bits up to whole bytes. A one-bit line of 97 pixels gives (97 + 7) / 8 = 13, and a
    // 32-bit line of 50 pixels gives 200. Bytes behind that are alignment padding whose content is
    // not defined, so hashing them could make equal pictures differ.
    const int lineBytes = (image.width() * image.depth() + 7) / 8;
    // Goes line by line through constScanLine(), since the lines do not have to lie next to each
    // other without gaps, and reading this way never detaches the image.
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArray(reinterpret_cast<const char *>(image.constScanLine(y)), lineBytes));
    // Lower-case hexadecimal text, the same form as the digests in the table.
    return hash.result().toHex();
}

// The formats Qt scales without converting them first; Qt 5.15 and 6.4 give
// the same pixels for these.
bool isWorkingFormat(QImage::Format format)
{
    // The listed formats have 32 or 64 bits per pixel and are either opaque or premultiplied.
    // Formats with straight alpha, such as ARGB32 and RGBA64, fall to the default, as do indexed,
    // grey and packed ones.
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

// The table-driven test covers pixels and result format; edgeCases() needs no table and covers
// what happens at the limits of the size arguments.
class TestSmoothScale : public QObject
{
    Q_OBJECT
private slots:
    void qt5Picture_data();
    void qt5Picture();
    void edgeCases();
};

// Fills the table for qt5Picture(). Covering a further format takes its rows here, with digests
// produced by Qt 5.15 from craftedImage() with the seed used in the test.
void TestSmoothScale::qt5Picture_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<QByteArray>("expected");

    // Digests of what QImage::scaled(..., Qt::SmoothTransformation) gives on
    // Qt 5.15 for these pictures; both Qt versions must reproduce them.
    struct Row
    {
        // Doubles as the row's label in the test output, so it names the format and the direction
        // of scaling.
        const char *name;
        QImage::Format format;
        QSize from;
        QSize to;
        // Text as digest() returns it; an upper-case digest would never match.
        const char *expected;
    };
    // Each format comes in three size changes: down shrinks both sides, up enlarges both, and
    // mixed goes from 120 by 90 to 90 by 150, narrower but taller, so each axis needs its own
    // treatment. The odd sizes give ratios that are not whole numbers. The last rows use plain
    // ratios instead: 480 by 640 to 240 by 320 halves each side, and 240 by 320 to 720 by 960
    // triples it.
    const Row rows[] = {
        {"Mono, down", QImage::Format_Mono, QSize(97, 131), QSize(50, 60),
         "e5bbe43f32f1ebcfe66810da4181dc0b"},
        {"Mono, up", QImage::Format_Mono, QSize(61, 43), QSize(160, 120),
         "82f4df5eedb376dee90aa08a65f41d1a"},
        {"Mono, mixed", QImage::Format_Mono, QSize(120, 90), QSize(90, 150),
         "7f74d35861a561592349831001d0031b"},
        {"MonoLSB, down", QImage::Format_MonoLSB, QSize(97, 131), QSize(50, 60),
         "d05ad985e84c832de5bb82375e880ccf"},
        {"MonoLSB, up", QImage::Format_MonoLSB, QSize(61, 43), QSize(160, 120),
         "4944c935ea8fa12ec6803bac231b56be"},
        {"MonoLSB, mixed", QImage::Format_MonoLSB, QSize(120, 90), QSize(90, 150),
         "8975d62aa05639a5e6367480ca867343"},
        {"Indexed8, down", QImage::Format_Indexed8, QSize(97, 131), QSize(50, 60),
         "96e19113ed47817a1b7a168c2c032bd5"},
        {"Indexed8, up", QImage::Format_Indexed8, QSize(61, 43), QSize(160, 120),
         "ceb011b7a0621038f9e06f56ef76eb8d"},
        {"Indexed8, mixed", QImage::Format_Indexed8, QSize(120, 90), QSize(90, 150),
         "f64146ad48e90f6c95ead219e3a9d8d0"},
        {"RGB32, down", QImage::Format_RGB32, QSize(97, 131), QSize(50, 60),
         "3252583b00958481fbec2c33ecb8a549"},
        {"RGB32, up", QImage::Format_RGB32, QSize(61, 43), QSize(160, 120),
         "9adb981d88d59c42f3d10f1bdde2cb4f"},
        {"RGB32, mixed", QImage::Format_RGB32, QSize(120, 90), QSize(90, 150),
         "d49a974e429825c681b90826a861e546"},
        {"ARGB32, down", QImage::Format_ARGB32, QSize(97, 131), QSize(50, 60),
         "0176db4d9ef3e54cf43003b111ac67ce"},
        {"ARGB32, up", QImage::Format_ARGB32, QSize(61, 43), QSize(160, 120),
         "8f4c62d08d611cc0b1b15961f1042a33"},
        {"ARGB32, mixed", QImage::Format_ARGB32, QSize(120, 90), QSize(90, 150),
         "958cf1d027955181fe982048cb72fc54"},
        {"ARGB32_Premultiplied, down", QImage::Format_ARGB32_Premultiplied, QSize(97, 131),
         QSize(50, 60), "c0bcae2b5b215ac3d38913c01392067a"},
        {"ARGB32_Premultiplied, up", QImage::Format_ARGB32_Premultiplied, QSize(61, 43),
         QSize(160, 120), "305ec0034fe52c8e64cebad2ce5c1906"},
        {"ARGB32_Premultiplied, mixed", QImage::Format_ARGB32_Premultiplied, QSize(120, 90),
         QSize(90, 150), "06d148acfd9bd1c9382a65beba9bc25f"},
        {"RGB16, down", QImage::Format_RGB16, QSize(97, 131), QSize(50, 60),
         "362562036147442416bdeb242d5451ee"},
        {"RGB16, up", QImage::Format_RGB16, QSize(61, 43), QSize(160, 120),
         "7fd2360dece21d2031b921cc04c7b4c6"},
        {"RGB16, mixed", QImage::Format_RGB16, QSize(120, 90), QSize(90, 150),
         "3308d1cec0280f9a004173c92bc1cfd6"},
        {"ARGB8565_Premultiplied, down", QImage::Format_ARGB8565_Premultiplied, QSize(97, 131),
         QSize(50, 60), "f079154ce10ab8f86f6cc7a65087ff86"},
        {"ARGB8565_Premultiplied, up", QImage::Format_ARGB8565_Premultiplied, QSize(61, 43),
         QSize(160, 120), "ca35af86004a1736dcf7bf296557becc"},
        {"ARGB8565_Premultiplied, mixed", QImage::Format_ARGB8565_Premultiplied, QSize(120, 90),
         QSize(90, 150), "fdaa4f23a57cf937167436f23d547c11"},
        {"RGB666, down", QImage::Format_RGB666, QSize(97, 131), QSize(50, 60),
         "0ffd1543f8e2f03f4aca2bbacfd23b51"},
        {"RGB666, up", QImage::Format_RGB666, QSize(61, 43), QSize(160, 120),
         "bdee6f34e33e73e8fe1de8ce293d52f5"},
        {"RGB666, mixed", QImage::Format_RGB666, QSize(120, 90), QSize(90, 150),
         "b906482399f75ce417486a8ec53254a7"},
        {"ARGB6666_Premultiplied, down", QImage::Format_ARGB6666_Premultiplied, QSize(97, 131),
         QSize(50, 60), "af9e438e56d72667518c44eff07aadfe"},
        {"ARGB6666_Premultiplied, up", QImage::Format_ARGB6666_Premultiplied, QSize(61, 43),
         QSize(160, 120), "53b32d78b9840fb248da7a31247b0dc2"},
        {"ARGB6666_Premultiplied, mixed", QImage::Format_ARGB6666_Premultiplied, QSize(120, 90),
         QSize(90, 150), "cac647f89d7f5c85dd0808ff799fb58e"},
        {"RGB555, down", QImage::Format_RGB555, QSize(97, 131), QSize(50, 60),
         "bac0e3e42d3a6308c6a81fc214984f60"},
        {"RGB555, up", QImage::Format_RGB555, QSize(61, 43), QSize(160, 120),
         "ce71bcc0a7cb0a488bb52ce20443d975"},
        {"RGB555, mixed", QImage::Format_RGB555, QSize(120, 90), QSize(90, 150),
         "cfe26feb239e1386b4c509568ea31fa0"},
        {"ARGB8555_Premultiplied, down", QImage::Format_ARGB8555_Premultiplied, QSize(97, 131),
         QSize(50, 60), "4331485742bd3be5ce4d27bf7e5196ca"},
        {"ARGB8555_Premultiplied, up", QImage::Format_ARGB8555_Premultiplied, QSize(61, 43),
         QSize(160, 120), "d4b8a76a74d332e67739067356faaff6"},
        {"ARGB8555_Premultiplied, mixed", QImage::Format_ARGB8555_Premultiplied, QSize(120, 90),
         QSize(90, 150), "50954662623287dd0bad859d4f2cb16e"},
        {"RGB888, down", QImage::Format_RGB888, QSize(97, 131), QSize(50, 60),
         "84a9ce143a7826a9abb8c7170f949d53"},
        {"RGB888, up", QImage::Format_RGB888, QSize(61, 43), QSize(160, 120),
         "c3cc02430d3a9f74cc46d41ac3b5def4"},
        {"RGB888, mixed", QImage::Format_RGB888, QSize(120, 90), QSize(90, 150),
         "15e815f1cd43f1e5112eeb5708b52ff8"},
        {"RGB444, down", QImage::Format_RGB444, QSize(97, 131), QSize(50, 60),
         "783b0eaaa578b9b0c405ccbd50aa2538"},
        {"RGB444, up", QImage::Format_RGB444, QSize(61, 43), QSize(160, 120),
         "03dba2d63dabd303e69f1c816c902f6a"},
        {"RGB444, mixed", QImage::Format_RGB444, QSize(120, 90), QSize(90, 150),
         "c62477ba8607450d07b1d3b0a3c43f97"},
        {"ARGB4444_Premultiplied, down", QImage::Format_ARGB4444_Premultiplied, QSize(97, 131),
         QSize(50, 60), "78d2a4023b1421f50ab3f3d99a41128d"},
        {"ARGB4444_Premultiplied, up", QImage::Format_ARGB4444_Premultiplied, QSize(61, 43),
         QSize(160, 120), "977b4a1e4651219e06fbf7b58aae73f2"},
        {"ARGB4444_Premultiplied, mixed", QImage::Format_ARGB4444_Premultiplied, QSize(120, 90),
         QSize(90, 150), "924ceaaf85a46b389106b101d114e696"},
        {"RGBX8888, down", QImage::Format_RGBX8888, QSize(97, 131), QSize(50, 60),
         "16fce76606cfdb9f53161c0b290cf9dd"},
        {"RGBX8888, up", QImage::Format_RGBX8888, QSize(61, 43), QSize(160, 120),
         "2d9fdd2ac9b35f76db7f79d37422da87"},
        {"RGBX8888, mixed", QImage::Format_RGBX8888, QSize(120, 90), QSize(90, 150),
         "9b847dfe5c721a2088cc4600b18aa2cb"},
        {"RGBA8888, down", QImage::Format_RGBA8888, QSize(97, 131), QSize(50, 60),
         "42f3fd0c3f6193fb9aa35a85c8cb3e74"},
        {"RGBA8888, up", QImage::Format_RGBA8888, QSize(61, 43), QSize(160, 120),
         "35433e0072ed60b625e3ae9c78f45fd8"},
        {"RGBA8888, mixed", QImage::Format_RGBA8888, QSize(120, 90), QSize(90, 150),
         "144ba9d4b0576c68dcd0f77b60c4cf6a"},
        {"RGBA8888_Premultiplied, down", QImage::Format_RGBA8888_Premultiplied, QSize(97, 131),
         QSize(50, 60), "a5e901e88852a33fceb944beb1d5fc4c"},
        {"RGBA8888_Premultiplied, up", QImage::Format_RGBA8888_Premultiplied, QSize(61, 43),
         QSize(160, 120), "ab5cbee146df2b7ca17f6e95d01c21f0"},
        {"RGBA8888_Premultiplied, mixed", QImage::Format_RGBA8888_Premultiplied, QSize(120, 90),
         QSize(90, 150), "4a2f839f2ef3b7d24223ff5058c08da5"},
        {"BGR30, down", QImage::Format_BGR30, QSize(97, 131), QSize(50, 60),
         "1aaa13fa412694e3bf81f3de20347727"},
        {"BGR30, up", QImage::Format_BGR30, QSize(61, 43), QSize(160, 120),
         "ed19ab55a0e969f1dbc46987a2800227"},
        {"BGR30, mixed", QImage::Format_BGR30, QSize(120, 90), QSize(90, 150),
         "30c0e609bcb1ebd13902d1bb4b3b4366"},
        {"A2BGR30_Premultiplied, down", QImage::Format_A2BGR30_Premultiplied, QSize(97, 131),
         QSize(50, 60), "6c2d386caf343d464eb0a29717cb4c4c"},
        {"A2BGR30_Premultiplied, up", QImage::Format_A2BGR30_Premultiplied, QSize(61, 43),
         QSize(160, 120), "0146da7345745ae1ebca8eaa3b08fd32"},
        {"A2BGR30_Premultiplied, mixed", QImage::Format_A2BGR30_Premultiplied, QSize(120, 90),
         QSize(90, 150), "c03905849020ce0cdcc7c5e6d72abb38"},
        {"RGB30, down", QImage::Format_RGB30, QSize(97, 131), QSize(50, 60),
         "f82ddd8c7a193a60397da54d609c1f07"},
        {"RGB30, up", QImage::Format_RGB30, QSize(61, 43), QSize(160, 120),
         "874137897b50c1c3adc625ddf996c8d2"},
        {"RGB30, mixed", QImage::Format_RGB30, QSize(120, 90), QSize(90, 150),
         "66bdeb205319a6e26db4b748fd2353bd"},
        {"A2RGB30_Premultiplied, down", QImage::Format_A2RGB30_Premultiplied, QSize(97, 131),
         QSize(50, 60), "84662bc0a43ab18468bc3bb644d7649e"},
        {"A2RGB30_Premultiplied, up", QImage::Format_A2RGB30_Premultiplied, QSize(61, 43),
         QSize(160, 120), "dcd819ccde0f7f9d832ad7b82b61180d"},
        {"A2RGB30_Premultiplied, mixed", QImage::Format_A2RGB30_Premultiplied, QSize(120, 90),
         QSize(90, 150), "d771958909ec205d1707e031d43b0ff1"},
        {"Alpha8, down", QImage::Format_Alpha8, QSize(97, 131), QSize(50, 60),
         "97e15d3126ec3ab35a9eb48534560910"},
        {"Alpha8, up", QImage::Format_Alpha8, QSize(61, 43), QSize(160, 120),
         "73169c2637b9b2abef6c58c72de04f5f"},
        {"Alpha8, mixed", QImage::Format_Alpha8, QSize(120, 90), QSize(90, 150),
         "efdaa7c843b97c48741ed9b6e04e78db"},
        {"Grayscale8, down", QImage::Format_Grayscale8, QSize(97, 131), QSize(50, 60),
         "f37ede0039f2c167c8550762358f5c55"},
        {"Grayscale8, up", QImage::Format_Grayscale8, QSize(61, 43), QSize(160, 120),
         "fd8fe8c1b15d29fdbf34f8f813fbecec"},
        {"Grayscale8, mixed", QImage::Format_Grayscale8, QSize(120, 90), QSize(90, 150),
         "e046c270d4c83f7c6e8c78223827f4e2"},
        {"RGBX64, down", QImage::Format_RGBX64, QSize(97, 131), QSize(50, 60),
         "796208930457dc2fcde92a2359637aa3"},
        {"RGBX64, up", QImage::Format_RGBX64, QSize(61, 43), QSize(160, 120),
         "0acf33fffdc4805f9ef026fe3a3ac0c3"},
        {"RGBX64, mixed", QImage::Format_RGBX64, QSize(120, 90), QSize(90, 150),
         "1cbe123dceb59114b886ad11af1ace85"},
        {"RGBA64, down", QImage::Format_RGBA64, QSize(97, 131), QSize(50, 60),
         "21035e39a91557b7c1328befdbedb8c0"},
        {"RGBA64, up", QImage::Format_RGBA64, QSize(61, 43), QSize(160, 120),
         "8f61eae958b8f0f216bf0a1b98b92114"},
        {"RGBA64, mixed", QImage::Format_RGBA64, QSize(120, 90), QSize(90, 150),
         "139e670685a7b7a2147c87d6bc0f99ec"},
        {"RGBA64_Premultiplied, down", QImage::Format_RGBA64_Premultiplied, QSize(97, 131),
         QSize(50, 60), "2b187afe6259e823070c6f01056531f6"},
        {"RGBA64_Premultiplied, up", QImage::Format_RGBA64_Premultiplied, QSize(61, 43),
         QSize(160, 120), "4b9490479b64ed26a2f9f86ee8f7a25c"},
        {"RGBA64_Premultiplied, mixed", QImage::Format_RGBA64_Premultiplied, QSize(120, 90),
         QSize(90, 150), "6971c77697cc83c7b64871942d75584a"},
        {"Grayscale16, down", QImage::Format_Grayscale16, QSize(97, 131), QSize(50, 60),
         "b0f79ea83405aa1fbbb6eb77ebd26313"},
        {"Grayscale16, up", QImage::Format_Grayscale16, QSize(61, 43), QSize(160, 120),
         "9bafdd4ba06bd2eecc207d33c3c18dac"},
        {"Grayscale16, mixed", QImage::Format_Grayscale16, QSize(120, 90), QSize(90, 150),
         "121c8fb5d334e2a8e6d19ae3217880e4"},
        {"BGR888, down", QImage::Format_BGR888, QSize(97, 131), QSize(50, 60),
         "c90c2cc6e64640d4d11f337d110244bb"},
        {"BGR888, up", QImage::Format_BGR888, QSize(61, 43), QSize(160, 120),
         "2d479d480adc6966f25eb2b75d742e45"},
        {"BGR888, mixed", QImage::Format_BGR888, QSize(120, 90), QSize(90, 150),
         "c27c7ee9ded766de56849f8d87f4d5a1"},
        {"Grayscale8, photo to matrix size", QImage::Format_Grayscale8, QSize(480, 640),
         QSize(240, 320), "21fbfccdc55c3860462d4c1d056620e2"},
        {"RGB32, photo to matrix size", QImage::Format_RGB32, QSize(480, 640), QSize(240, 320),
         "ad812f578951af0f130afb6a3f589409"},
        {"RGB32, large enough for threads", QImage::Format_RGB32, QSize(240, 320), QSize(720, 960),
         "6cebd5afd3b3ecb6f92c3af393a0eef9"},
        {"RGB888, large enough for threads", QImage::Format_RGB888, QSize(240, 320),
         QSize(720, 960), "553e5e8bbd1e5b1768842f018d09cd8d"},
    };
    // The digest is turned into a QByteArray to match its column type and the return type of
    // digest(), so QCOMPARE compares text and not pointers.
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.format << r.from << r.to << QByteArray(r.expected);
}

void TestSmoothScale::qt5Picture()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(QByteArray, expected);
    // The seed 17 belongs to the stored digests; with another one every row would fail.
    const QImage source = craftedImage(format, from, 17);
    // Makes sure the source really has the format under test before its result is judged.
    QCOMPARE(source.format(), format);
    const QImage scaled = smoothScaled(source, to.width(), to.height());
    // Size is checked first because a wrong size reads more clearly than two unequal digests.
    QCOMPARE(scaled.size(), to);
    // Since the digest includes the format, this also pins which format the result has, and it
    // runs on both Qt versions.
    QCOMPARE(digest(scaled), expected);

    // Qt's own scaling is the reference on Qt 5 for every format, and on
    // Qt 6 for the formats it scales without converting them.
    if (QLibraryInfo::version().majorVersion() == 5 || isWorkingFormat(format)) {
        // The aspect ratio has to be ignored to reach the exact target: keeping it, 97 by 131
        // fitted into 50 by 60 would come out only about 44 wide.
        const QImage own =
            source.scaled(to.width(), to.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Formats are compared before pixels, so a wrong result format shows up as such and not as
        // a mere difference between pictures.
        QCOMPARE(scaled.format(), own.format());
        QCOMPARE(scaled, own);
    }
}

void TestSmoothScale::edgeCases()
{
    // Five pixels of one byte make a line of 8 bytes with padding, so even this small picture has
    // lines longer than their visible part.
    const QImage grey = craftedImage(QImage::Format_Grayscale8, QSize(5, 4), 3);
    // Kept as it is at its own size, format included, as Qt does.
    const QImage same = smoothScaled(grey, 5, 4);
    // Together with the last check this sets the rule for grey pictures: at an unchanged size the
    // format stays Grayscale8, while real scaling returns RGB32. Callers cannot count on getting
    // the source format back.
    QCOMPARE(same.format(), QImage::Format_Grayscale8);
    QCOMPARE(same, grey);
    // A zero or negative side gives a null image, whichever side it is, and so does a null source
    // with a valid target size. Callers can test the result with isNull().
    QVERIFY(smoothScaled(grey, 0, 4).isNull());
    QVERIFY(smoothScaled(grey, 5, -1).isNull());
    QVERIFY(smoothScaled(QImage(), 5, 4).isNull());
    // One pixel either way still scales.
    QCOMPARE(smoothScaled(grey, 1, 1).size(), QSize(1, 1));
    // The smallest possible target still goes through scaling and its change of format, unlike the
    // call at the picture's own size.
    QCOMPARE(smoothScaled(grey, 1, 1).format(), QImage::Format_RGB32);
}

QTEST_MAIN(TestSmoothScale)
#include "tst_smoothscale.moc"
