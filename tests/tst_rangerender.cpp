// The temperature matrix on a fixed scale: where readings land in the palette,
// a ramp from LO to HI gives the palette in order in every unit, clamping
// beyond the ends, and the legend bar drawn beside a picture.

#include "paletterender.h"
#include "rangelegend.h"
#include "rangerender.h"
#include "temperaturerange.h"

#include <QtTest>

namespace {

QByteArray matrix(const QVector<qint16> &tenths)
{
    QByteArray data;
    for (const qint16 t : tenths) {
        data.append(char(quint16(t) & 0xff));
        data.append(char(quint16(t) >> 8));
    }
    return data;
}

} // namespace

Q_DECLARE_METATYPE(TempUnit)

class TestRangeRender : public QObject
{
    Q_OBJECT

private slots:
    void paletteIndex_data();
    void paletteIndex();
    void rampGivesPaletteInOrder_data();
    void rampGivesPaletteInOrder();
    void refusesMismatchedData();
    void limits();
    void legendEntries();
    void legendBesidePicture();
};

void TestRangeRender::paletteIndex_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<TempUnit>("unit");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("index");

    const TempUnit c = TempUnit::Celsius;
    QTest::newRow("low end") << 10.0 << 20.0 << c << 100 << 0;
    QTest::newRow("high end") << 10.0 << 20.0 << c << 200 << 255;
    QTest::newRow("below clamps") << 10.0 << 20.0 << c << -300 << 0;
    QTest::newRow("above clamps") << 10.0 << 20.0 << c << 32767 << 255;
    QTest::newRow("halfway rounds up") << 10.0 << 20.0 << c << 150 << 128;
    QTest::newRow("a quarter") << 10.0 << 20.0 << c << 125 << 64;
    QTest::newRow("fifth") << 10.0 << 20.0 << c << 120 << 51;
    QTest::newRow("lowest reading") << -3276.8 << 3276.7 << c << -32768 << 0;
    QTest::newRow("highest reading") << -3276.8 << 3276.7 << c << 32767 << 255;
    QTest::newRow("fahrenheit halfway") << 50.0 << 68.0 << TempUnit::Fahrenheit << 150 << 128;
    QTest::newRow("kelvin quarter") << 283.15 << 293.15 << TempUnit::Kelvin << 125 << 64;
    QTest::newRow("kelvin in celsius degrees") << 10.0 << 20.0 << TempUnit::Kelvin << 150 << 255;
}

void TestRangeRender::paletteIndex()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(TempUnit, unit);
    QFETCH(int, tenths);
    QFETCH(int, index);
    QCOMPARE(TemperatureRange(low, high, unit).paletteIndex(qint16(tenths)), index);
}

void TestRangeRender::rampGivesPaletteInOrder_data()
{
    QTest::addColumn<int>("palette");
    QTest::addColumn<TempUnit>("unit");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("base"); // LO in tenths of a degree Celsius

    QTest::newRow("iron, celsius") << 1 << TempUnit::Celsius << 0.0 << 25.5 << 0;
    QTest::newRow("spectra, fahrenheit") << 0 << TempUnit::Fahrenheit << 32.0 << 77.9 << 0;
    QTest::newRow("cool, kelvin") << 2 << TempUnit::Kelvin << 273.15 << 298.65 << 0;
    QTest::newRow("blackhot, below zero") << 4 << TempUnit::Celsius << -12.8 << 12.7 << -128;
    QTest::newRow("whitehot, warm") << 3 << TempUnit::Celsius << 60.0 << 85.5 << 600;
    QTest::newRow("unknown palette renders grey") << 9 << TempUnit::Celsius << 0.0 << 25.5 << 0;
}

// One tenth of a degree per cell from LO to HI covers the 256 entries one by
// one; ten cells either side lie beyond the ends and clamp.
void TestRangeRender::rampGivesPaletteInOrder()
{
    QFETCH(int, palette);
    QFETCH(TempUnit, unit);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, base);

    constexpr int Beyond = 10;
    constexpr int Width = 256 + 2 * Beyond;
    QVector<qint16> cells;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < Width; ++x)
            cells.append(qint16(base - Beyond + x));
    const QImage picture =
        renderRange(matrix(cells), Width, 2, palette, TemperatureRange(low, high, unit));
    QCOMPARE(picture.size(), QSize(Width, 2));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    const PaletteRgb &table = paletteRgb(palette);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int entry = qBound(0, x - Beyond, 255);
            if (picture.pixel(x, y) != table[std::size_t(entry)])
                QFAIL(qPrintable(QStringLiteral("cell %1: %2, entry %3 is %4")
                                     .arg(x)
                                     .arg(picture.pixel(x, y), 8, 16)
                                     .arg(entry)
                                     .arg(table[std::size_t(entry)], 8, 16)));
        }
    }
}

void TestRangeRender::refusesMismatchedData()
{
    const TemperatureRange range(0.0, 10.0, TempUnit::Celsius);
    const QByteArray four = matrix({1, 2, 3, 4});
    QVERIFY(!renderRange(four, 2, 2, 0, range).isNull());
    QVERIFY(renderRange(four, 3, 2, 0, range).isNull());
    QVERIFY(renderRange(four.left(7), 2, 2, 0, range).isNull());
    QVERIFY(renderRange(QByteArray(), 0, 0, 0, range).isNull());
    QVERIFY(renderRange(four, -2, -2, 0, range).isNull());
}

// The matrix's own ends make a range whose ends are the first and last entry;
// a matrix of one temperature takes the first.
void TestRangeRender::limits()
{
    qint16 lowest = 0;
    qint16 highest = 0;
    QVERIFY(matrixLimits(matrix({250, -40, 812, 3, 812, -40}), 3, 2, lowest, highest));
    QCOMPARE(lowest, qint16(-40));
    QCOMPARE(highest, qint16(812));
    QVERIFY(!matrixLimits(matrix({1, 2, 3}), 2, 2, lowest, highest));
    QVERIFY(!matrixLimits(QByteArray(), 0, 0, lowest, highest));

    for (const TempUnit unit : {TempUnit::Celsius, TempUnit::Fahrenheit, TempUnit::Kelvin}) {
        const TemperatureRange own = TemperatureRange::fromTenths(-40, 812, unit);
        QCOMPARE(own.paletteIndex(-40), 0);
        QCOMPARE(own.paletteIndex(812), 255);
        QCOMPARE(own.unit(), unit);
    }
    const TemperatureRange flat = TemperatureRange::fromTenths(200, 200, TempUnit::Celsius);
    QCOMPARE(flat.paletteIndex(200), 0);
    QCOMPARE(flat.paletteIndex(199), 0);
    QCOMPARE(flat.paletteIndex(201), 255);
}

void TestRangeRender::legendEntries()
{
    QCOMPARE(legendEntry(0, 1), 255);
    for (int row = 0; row < 256; ++row)
        QCOMPARE(legendEntry(row, 256), 255 - row);
    QCOMPARE(legendEntry(0, 3), 255);
    QCOMPARE(legendEntry(1, 3), 128);
    QCOMPARE(legendEntry(2, 3), 0);
    int previous = 256;
    for (int row = 0; row < 700; ++row) {
        QVERIFY(legendEntry(row, 700) <= previous);
        previous = legendEntry(row, 700);
    }
    QCOMPARE(previous, 0);
}

// The picture stays as it was on the left; to its right a bar runs from the
// last palette entry at the top to the first at the bottom, with text at
// both ends.
void TestRangeRender::legendBesidePicture()
{
    QImage picture(120, 200, QImage::Format_RGB32);
    picture.fill(qRgb(30, 60, 90));
    // Cool: no entry is black, so the bar stands out from the background.
    const int palette = 2;
    const QImage shown =
        withLegend(picture, palette, TemperatureRange(-5.5, 80.0, TempUnit::Celsius));
    QCOMPARE(shown.height(), picture.height());
    QVERIFY(shown.width() > picture.width() + 20);
    QCOMPARE(shown.copy(0, 0, 120, 200), picture);

    const int middle = shown.height() / 2;
    int barX = picture.width();
    while (barX < shown.width() && shown.pixel(barX, middle) == qRgb(0, 0, 0))
        ++barX;
    QVERIFY(barX < shown.width());
    int top = 0;
    while (shown.pixel(barX, top) == qRgb(0, 0, 0))
        ++top;
    int bottom = shown.height() - 1;
    while (shown.pixel(barX, bottom) == qRgb(0, 0, 0))
        --bottom;
    const PaletteRgb &table = paletteRgb(palette);
    const int rows = bottom - top + 1;
    QVERIFY(rows > shown.height() / 2);
    for (int row = 0; row < rows; ++row)
        QCOMPARE(shown.pixel(barX, top + row), table[std::size_t(legendEntry(row, rows))]);
    QCOMPARE(shown.pixel(barX, top), table[255]);
    QCOMPARE(shown.pixel(barX, bottom), table[0]);

    // Written temperatures: light pixels right of the bar near each end, and
    // none between them.
    int barEnd = barX;
    while (shown.pixel(barEnd, middle) != qRgb(0, 0, 0))
        ++barEnd;
    const auto lightPixels = [&](int from, int to) {
        int light = 0;
        for (int y = from; y < to; ++y)
            for (int x = barEnd; x < shown.width(); ++x)
                light += qGray(shown.pixel(x, y)) > 128 ? 1 : 0;
        return light;
    };
    QVERIFY(lightPixels(0, shown.height() / 4) > 10);
    QVERIFY(lightPixels(3 * shown.height() / 4, shown.height()) > 10);
    QCOMPARE(lightPixels(shown.height() / 3, 2 * shown.height() / 3), 0);

    QVERIFY(withLegend(QImage(), palette, TemperatureRange()).isNull());
}

QTEST_MAIN(TestRangeRender)
#include "tst_rangerender.moc"
