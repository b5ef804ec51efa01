// The save dialog's filters and the ending a chosen name gets for its kind.

#include "savefilters.h"

#include <QtTest>

// Qt Test calls the _data slot first, then runs its twin once for each row, so a new case is one
// more row and needs no new code.
class TestSaveFilters : public QObject
{
    Q_OBJECT
private slots:
    void kindOfFilter_data();
    void kindOfFilter();
    void endingForTheKind_data();
    void endingForTheKind();
};

void TestSaveFilters::kindOfFilter_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("kind");
    // Kinds travel as int because SaveKind is not registered as a metatype here; the test casts
    // back where the enum is needed.
    QTest::newRow("picture") << 1 << "JPEG(*.jpg)" << int(SaveKind::Picture);
    QTest::newRow("measurements") << 1 << "Measurements (*.csv)" << int(SaveKind::Measurements);
    QTest::newRow("temperatures, Chinese")
        << 0 << "温度 (*.csv *.tif)" << int(SaveKind::Temperatures);
    // A filter of the other language, or none (a dialog that tells none).
    QTest::newRow("other language") << 0 << "Temperatures (*.csv *.tif)" << int(SaveKind::Picture);
    QTest::newRow("none") << 1 << "" << int(SaveKind::Picture);
}

void TestSaveFilters::kindOfFilter()
{
    QFETCH(int, language);
    QFETCH(QString, filter);
    QFETCH(int, kind);
    QCOMPARE(int(SaveFilters::kindOf(filter, language)), kind);
    // Both language numbers used in the rows, 0 and 1, must offer three filters with the JPEG one
    // first.
    QCOMPARE(SaveFilters::texts(language).size(), 3);
    QCOMPARE(SaveFilters::texts(language).first(), QString("JPEG(*.jpg)"));
}

void TestSaveFilters::endingForTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    const int picture = int(SaveKind::Picture);
    const int table = int(SaveKind::Measurements);
    const int matrix = int(SaveKind::Temperatures);
    // A picture is JPEG whatever its name says.
    QTest::newRow("picture as png") << picture << "/d/a.png"
                                    << "/d/a.png";
    QTest::newRow("picture without ending") << picture << "/d/a"
                                            << "/d/a";
    // An accepted ending is matched without regard to case and kept as typed, so .CSV gains no
    // second ending.
    QTest::newRow("table") << table << "/d/a.CSV"
                           << "/d/a.CSV";
    // A wrong ending is kept and the right one added behind it: a.tif becomes a.tif.csv, not
    // a.csv.
    QTest::newRow("table as tif") << table << "/d/a.tif"
                                  << "/d/a.tif.csv";
    // The dot in the directory d.x must not pass for an ending of the file name; only the part
    // after the last slash counts.
    QTest::newRow("table without ending") << table << "/d.x/a"
                                          << "/d.x/a.csv";
    QTest::newRow("matrix as csv") << matrix << "/d/a.csv"
                                   << "/d/a.csv";
    // A matrix may be saved as tiff or csv, so both stay, while another ending such as png gets
    // .csv appended.
    QTest::newRow("matrix as tiff") << matrix << "/d/a.tiff"
                                    << "/d/a.tiff";
    QTest::newRow("matrix as png") << matrix << "/d/a.png"
                                   << "/d/a.png.csv";
}

void TestSaveFilters::endingForTheKind()
{
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(SaveFilters::withSuffix(chosen, SaveKind(kind)), path);
}

QTEST_MAIN(TestSaveFilters)
#include "tst_savefilters.moc"
