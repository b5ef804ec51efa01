/*
 * Checks the colour tables against literal values and then checks the palette pictures against the
 * tables. Selected entries of three palettes come from data rows, while the two grey palettes and
 * the limits of Cool are checked over all 256 indices. The picture tests load their images from
 * compiled-in resources, which initTestCase has to register first. Colours are read through one
 * helper and mostly compared as text, so that a failure shows the numbers.
 */
#include "colortables.h"

#include <QImage>
#include <QtTest>

using Rgb = std::array<int, 3>;
// Lets QTest columns hold an Rgb. The alias is needed because the comma in std::array<int, 3>
// would split the macro's argument, and both stand outside the unnamed namespace because the macro
// must be used at global scope.
Q_DECLARE_METATYPE(Rgb)

namespace {

// The palette is an int because the data columns store it that way. Nothing checks the index here,
// so callers keep it within 0 to 255.
Rgb entry(int palette, int index)
{
    const ColorLutEntry &e = colorLutTable[std::size_t(palette)][std::size_t(index)];
    return {e[0], e[1], e[2]};
}

// QCOMPARE prints both strings on a mismatch, for example "0, 125, 5", whereas it has no built-in
// way to print an array.
QByteArray text(const Rgb &c)
{
    return QByteArray::number(c[0]) + ", " + QByteArray::number(c[1]) + ", " +
           QByteArray::number(c[2]);
}

} // namespace

class TestColorTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void greyRamps();
    void coolNeverReachesTheEnds();
    void paletteBars_data();
    void paletteBars();
    void ironBarLandmarks();
};

void TestColorTables::entries_data()
{
    QTest::addColumn<int>("palette");
    QTest::addColumn<int>("index");
    QTest::addColumn<Rgb>("expected");

    struct Row
    {
        int index;
        Rgb spectra, iron, cool;
    };
    const Row rows[] = {
        {0, {0, 0, 0}, {0, 0, 0}, {1, 3, 2}},
        {1, {0, 0, 5}, {0, 0, 4}, {1, 3, 2}},
        {21, {0, 0, 105}, {0, 0, 85}, {1, 43, 42}},
        {52, {0, 2, 250}, {0, 0, 210}, {1, 104, 103}},
        {64, {0, 32, 190}, {3, 0, 252}, {1, 128, 127}},
        {102, {0, 128, 0}, {155, 0, 100}, {75, 53, 202}},
        {103, {5, 130, 0}, {159, 0, 96}, {77, 51, 204}},
        {128, {130, 192, 0}, {255, 3, 0}, {127, 1, 254}},
        {153, {255, 255, 0}, {255, 103, 0}, {177, 50, 155}},
        {192, {255, 60, 0}, {255, 255, 3}, {254, 127, 1}},
        {224, {255, 100, 100}, {255, 255, 131}, {254, 191, 127}},
        {255, {255, 255, 255}, {255, 255, 255}, {254, 250, 246}},
    };
    for (const Row &r : rows) {
        // Each Row yields three test rows, named by palette and index. The casts matter: a
        // streamed value must have exactly its column's type.
        QTest::addRow("spectra %d", r.index) << int(ColorLut::Spectra) << r.index << r.spectra;
        QTest::addRow("iron %d", r.index) << int(ColorLut::Iron) << r.index << r.iron;
        QTest::addRow("cool %d", r.index) << int(ColorLut::Cool) << r.index << r.cool;
    }
    // Truncation toward zero: rising segments round down, falling ones up.
    QTest::newRow("spectra 101") << int(ColorLut::Spectra) << 101 << Rgb{0, 125, 5};
    // One index past 153, where green is at its full 255: it has dropped to 250 while red stays at
    // 255.
    QTest::newRow("spectra 154 falling green") << int(ColorLut::Spectra) << 154 << Rgb{255, 250, 0};
    // The Iron rows up to 52 fit a blue ramp of 255 / 63 a step; here 62 * 255 / 63 = 250.95 is
    // cut to 250, not rounded to 251.
    QTest::newRow("iron 62") << int(ColorLut::Iron) << 62 << Rgb{0, 0, 250};
    // Adjacent Cool anchors one index apart: the steps jump there.
    QTest::newRow("cool 65") << int(ColorLut::Cool) << 65 << Rgb{2, 126, 129};
    QTest::newRow("cool 143") << int(ColorLut::Cool) << 143 << Rgb{157, 30, 194};
    QTest::newRow("cool 144") << int(ColorLut::Cool) << 144 << Rgb{159, 32, 191};
    QTest::newRow("cool 193") << int(ColorLut::Cool) << 193 << Rgb{254, 129, 4};
}

void TestColorTables::entries()
{
    QFETCH(int, palette);
    QFETCH(int, index);
    QFETCH(Rgb, expected);
    QCOMPARE(text(entry(palette, index)), text(expected));
}

void TestColorTables::greyRamps()
{
    for (int i = 0; i < 256; ++i) {
        // The two ramps mirror each other: index 200 is grey 200 in WhiteHot and grey 55 in
        // BlackHot.
        QCOMPARE(text(entry(int(ColorLut::WhiteHot), i)), text(Rgb{i, i, i}));
        QCOMPARE(text(entry(int(ColorLut::BlackHot), i)), text(Rgb{255 - i, 255 - i, 255 - i}));
    }
}

void TestColorTables::coolNeverReachesTheEnds()
{
    for (int i = 0; i < 256; ++i) {
        // The temporary array that entry returns lives until the loop over its channels ends.
        for (int c : entry(int(ColorLut::Cool), i)) {
            QVERIFY2(c > 0 && c < 255, qPrintable(QStringLiteral("entry %1").arg(i)));
        }
    }
}

void TestColorTables::paletteBars_data()
{
    QTest::addColumn<int>("palette");
    QTest::addColumn<QString>("path");
    QTest::newRow("spectra") << int(ColorLut::Spectra) << QStringLiteral(":/res/ic_spectrum.png");
    QTest::newRow("iron") << int(ColorLut::Iron) << QStringLiteral(":/res/ic_iron.png");
    QTest::newRow("cool") << int(ColorLut::Cool) << QStringLiteral(":/res/ic_cool.png");
    QTest::newRow("whitehot") << int(ColorLut::WhiteHot) << QStringLiteral(":/res/ic_white.png");
    QTest::newRow("blackhot") << int(ColorLut::BlackHot) << QStringLiteral(":/res/ic_black.png");
}

// The compiled-in bars show exactly the tables, hottest at the top.
void TestColorTables::paletteBars()
{
    QFETCH(int, palette);
    QFETCH(QString, path);
    const QImage bar(path);
    QVERIFY2(!bar.isNull(), qPrintable(path));
    // The loops below rely on this size to stay inside the picture.
    QCOMPARE(bar.size(), QSize(10, 256));
    QVERIFY(bar.hasAlphaChannel());
    for (int y = 0; y < 256; ++y) {
        // Rows count downward from the top, so row 0 holds entry 255 and row 255 holds entry 0.
        const Rgb e = entry(palette, 255 - y);
        for (int x = 0; x < 10; ++x) {
            const QRgb p = bar.pixel(x, y);
            // Compared by hand so that the message is built only for the first wrong pixel, where
            // QFAIL leaves the function. It shows the pixel as eight hex digits, alpha first.
            if (p != qRgba(e[0], e[1], e[2], 255)) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, entry %4 is %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(p, 8, 16, QLatin1Char('0'))
                                     .arg(255 - y)
                                     .arg(QString::fromLatin1(text(e)))));
            }
        }
    }
}

void TestColorTables::ironBarLandmarks()
{
    const QImage bar(QStringLiteral(":/res/ic_iron.png"));
    // Row 64 is entry 255 - 64 = 191, row 128 is entry 127 and row 192 is entry 63. Being
    // literals, these colours still catch a change made to the table and the picture alike.
    QCOMPARE(bar.pixel(5, 64), qRgba(255, 255, 0, 255));
    QCOMPARE(bar.pixel(5, 128), qRgba(255, 0, 0, 255));
    QCOMPARE(bar.pixel(5, 192), qRgba(0, 0, 255, 255));
}

// Qt Test runs this once before the other tests; without the registration the ":/res/" paths would
// not open and the images would be null.
void TestColorTables::initTestCase()
{
    // Compiled into the window library, which registers them when a window is made.
    Q_INIT_RESOURCE(palettes);
}

// No GUI application is needed, since QImage loads and reads pixels without one.
QTEST_GUILESS_MAIN(TestColorTables)
#include "tst_colortables.moc"
