/*
 * Loads the icon images and checks their size, clear margins, colour, opacity and amount of ink.
 * Qt Test runs initTestCase first, which registers the resources behind the :/res/ paths, and then
 * runs a test once per row of its _data slot where it has one. The null and size checks must stay
 * ahead of the pixel loops, since those in transparentGlyph, selectedGlyph and appIcon run to the
 * expected size and not to the image's own.
 */
#include <QtTest>

#include <QImage>

#include <cstdlib>

namespace {

constexpr int GlyphSize = 64;
// Nothing may touch this band along the edges, or the glyph looks cut off.
constexpr int Margin = 4;

// A file that is missing or cannot be decoded gives a null image, and converting that stays null,
// so callers can test the result with isNull. ARGB32 keeps colour apart from alpha, so a
// half-covered white pixel still reads 255 in its colour channels.
QImage load(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// With size 64 the coordinates 0 to 3 and 60 to 63 are margin, and 4 to 59 are free for ink.
bool inMargin(int x, int y, int size)
{
    return x < Margin || y < Margin || x >= size - Margin || y >= size - Margin;
}

// Pixels a viewer would call part of the glyph.
int glyphPixels(const QImage &image, bool onBlack)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // On black the grey level tells how far a pixel is covered; on a transparent ground
            // the alpha does. The comparison adds 1 from half coverage up, so 127 is left out and
            // 128 counts.
            count += (onBlack ? qGray(c) : qAlpha(c)) >= 128;
        }
    return count;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transparentGlyph_data();
    void transparentGlyph();
    void selectedGlyph_data();
    void selectedGlyph();
    void toolGlyphsDiffer();
    void emblem();
    void appIcon_data();
    void appIcon();
};

void TestIcons::transparentGlyph_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name :
         {"ic_point_normal", "ic_line_normal", "ic_rect_normal", "ic_oval_normal",
          "ic_irregular_normal", "ic_back_normal", "ic_clear_normal", "ic_hide", "ic_close"})
        QTest::newRow(name) << QStringLiteral(":/res/%1.png").arg(QLatin1String(name));
}

// White glyph on a fully transparent square: any colour fringe or matte would
// show on the dark tool bar.
void TestIcons::transparentGlyph()
{
    QFETCH(QString, path);
    const QImage image = load(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(GlyphSize, GlyphSize));

    for (int y = 0; y < GlyphSize; ++y)
        for (int x = 0; x < GlyphSize; ++x) {
            const QRgb c = image.pixel(x, y);
            // The colour of a fully transparent pixel does not show, so it is not judged.
            if (qAlpha(c) == 0)
                continue;
            if (inMargin(x, y, GlyphSize))
                QFAIL(qPrintable(QString("ink in the margin at %1,%2").arg(x).arg(y)));
            if (qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250)
                QFAIL(qPrintable(QString("pixel %1,%2 is not white: %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(c, 8, 16, QLatin1Char('0'))));
        }
    // The loop above also passes an image with no ink at all, so at least 80 of the 4096 pixels
    // must be half covered or more.
    QVERIFY2(glyphPixels(image, false) >= 80, "glyph is (nearly) empty");
}

void TestIcons::selectedGlyph_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"point", "line", "rect", "oval", "irregular"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The active tool: opaque black square with the very glyph of the "_normal" image.
void TestIcons::selectedGlyph()
{
    QFETCH(QString, name);
    const QImage select = load(QStringLiteral(":/res/ic_%1_select.png").arg(name));
    const QImage normal = load(QStringLiteral(":/res/ic_%1_normal.png").arg(name));
    QVERIFY(!select.isNull());
    QVERIFY(!normal.isNull());
    QCOMPARE(select.size(), QSize(GlyphSize, GlyphSize));
    QCOMPARE(normal.size(), select.size());

    // Kept as a maximum over the whole image, so the message gives the largest deviation and not
    // the first.
    int worstMismatch = 0;
    for (int y = 0; y < GlyphSize; ++y)
        for (int x = 0; x < GlyphSize; ++x) {
            const QRgb c = select.pixel(x, y);
            if (qAlpha(c) != 255)
                QFAIL(qPrintable(QString("pixel %1,%2 not opaque").arg(x).arg(y)));
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                QFAIL(qPrintable(QString("pixel %1,%2 is not grey").arg(x).arg(y)));
            // Red can stand for all three channels here, because the check before has found them
            // equal.
            if (inMargin(x, y, GlyphSize) && qRed(c) != 0)
                QFAIL(qPrintable(QString("ink in the margin at %1,%2").arg(x).arg(y)));
            // White over black leaves the coverage as the grey level.
            worstMismatch = std::max(worstMismatch, std::abs(qRed(c) - qAlpha(normal.pixel(x, y))));
        }
    QVERIFY2(glyphPixels(select, true) >= 80, "glyph is (nearly) empty");
    // An alpha of 200 in the normal image should show as grey 200; 192 still passes, 191 does not.
    QVERIFY2(worstMismatch <= 8,
             qPrintable(QString("differs from the normal glyph by %1").arg(worstMismatch)));
}

// Catches one tool's artwork written under another's name.
void TestIcons::toolGlyphsDiffer()
{
    const QStringList names = {"point", "line", "rect", "oval", "irregular", "back", "clear"};
    QList<QImage> images;
    for (const QString &name : names)
        images.append(load(QStringLiteral(":/res/ic_%1_normal.png").arg(name)));
    // Compares each pair once. Missing files are reported by transparentGlyph, which loads the
    // same seven images.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            QVERIFY2(images[i] != images[j],
                     qPrintable(names[i] + QLatin1String(" looks like ") + names[j]));
}

// Title-bar emblem: blue on transparent. Weighted by coverage, so antialiased
// edges do not count against it.
void TestIcons::emblem()
{
    const QImage image = load(QStringLiteral(":/res/ic_app_icon2.png"));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(128, 128));

    qint64 coverage = 0, blueCoverage = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            coverage += qAlpha(c);
            if (std::abs(qRed(c) - 18) <= 6 && std::abs(qGreen(c) - 150) <= 6 &&
                std::abs(qBlue(c) - 219) <= 6)
                blueCoverage += qAlpha(c);
        }
    // The alpha sum of a fully opaque image, 4177920. The emblem must lie above a quarter of it,
    // 1044480, and below the whole.
    const qint64 full = 255LL * 128 * 128;
    QVERIFY2(coverage > full / 4, "emblem is too faint or too small");
    QVERIFY2(coverage < full, "emblem has no transparent background");
    QVERIFY2(blueCoverage * 10 >= coverage * 9, "emblem is not predominantly blue");
}

void TestIcons::appIcon_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("resource") << QStringLiteral(":/res/calidra.png") << 128;
    // The desktop theme sizes are installed from the source tree.
    QTest::newRow("48") << QFINDTESTDATA("../res/calidra-48.png") << 48;
    QTest::newRow("256") << QFINDTESTDATA("../res/calidra-256.png") << 256;
}

void TestIcons::appIcon()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage image = load(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));

    int blue = 0, white = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = image.pixel(x, y);
            // Transparent and soft pixels count as neither colour but remain part of the area
            // below.
            if (qAlpha(c) < 250)
                continue;
            if (qBlue(c) > qRed(c) + 80 && qBlue(c) > qGreen(c) + 20)
                ++blue;
            else if (qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240)
                ++white;
        }
    // For the 48 pixel icon the area is 2304, so at least 1153 pixels must be blue and 116 white.
    const int area = size * size;
    QVERIFY2(blue * 2 > area, "icon is not predominantly blue");
    QVERIFY2(white * 20 > area, "icon has no visible glyph");
}

void TestIcons::initTestCase()
{
    // Compiled into the window library, which registers them when a window is made.
    Q_INIT_RESOURCE(icons);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
