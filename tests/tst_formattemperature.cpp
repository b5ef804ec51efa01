#include "formattemperature.h"

#include <QtTest>

class TestFormatTemperature : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void units_data();
    void units();
    void unknownUnit_data();
    void unknownUnit();
};

// The text must not follow the locale: a decimal comma would break it.
void TestFormatTemperature::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormatTemperature::units_data()
{
    QTest::addColumn<float>("celsius");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("f");
    QTest::addColumn<QString>("k");

    // u8 literals spell the signs as UTF-8; fromUtf8 checks that the code uses
    // the single characters U+2103 and U+2109.
    auto row = [](const char *name, float t, const char *c, const char *f, const char *k) {
        QTest::newRow(name) << t << QString::fromUtf8(c) << QString::fromUtf8(f)
                            << QString::fromUtf8(k);
    };
    row("25.0", 25.0f, u8"25.0\u2103", u8"77.0\u2109", "298.1K");
    // 273.15 is slightly below itself as a double, so 0 degrees rounds down.
    row("0.0", 0.0f, u8"0.0\u2103", u8"32.0\u2109", "273.1K");
    row("-40.0", -40.0f, u8"-40.0\u2103", u8"-40.0\u2109", "233.1K");
    row("-10.5", -10.5f, u8"-10.5\u2103", u8"13.1\u2109", "262.6K");
    row("device 365", float(365) / 10.0f, u8"36.5\u2103", u8"97.7\u2109", "309.6K");
    row("device 5", float(5) / 10.0f, u8"0.5\u2103", u8"32.9\u2109", "273.6K");
}

void TestFormatTemperature::units()
{
    QFETCH(float, celsius);
    QFETCH(QString, c);
    QFETCH(QString, f);
    QFETCH(QString, k);
    QCOMPARE(formatTemperature(celsius, int(TempUnit::Celsius)), c);
    QCOMPARE(formatTemperature(celsius, int(TempUnit::Fahrenheit)), f);
    QCOMPARE(formatTemperature(celsius, int(TempUnit::Kelvin)), k);
}

void TestFormatTemperature::unknownUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
}

void TestFormatTemperature::unknownUnit()
{
    QFETCH(int, unit);
    for (float t : {25.0f, 0.0f, -40.0f})
        QVERIFY(formatTemperature(t, unit).isEmpty());
}

QTEST_GUILESS_MAIN(TestFormatTemperature)
#include "tst_formattemperature.moc"
