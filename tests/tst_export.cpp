// The numbers that leave the program: the matrix as CSV and as float TIFF,
// read back (the TIFF through libtiff) in every unit, and the measurement
// table as tab-separated text and CSV in both languages.

#include "fixturefile.h"
#include "floattiff.h"
#include "matrixcsv.h"
#include "matrixexport.h"
#include "matrixtiff.h"
#include "measurementtable.h"
#include "savebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <tiffio.h>

// Builds a small matrix of known readings, sends it through the writers into a temporary folder
// and compares what comes back with temperatures worked out from the same readings. The
// measurement table is compared as whole text, from rows filled in by hand, and the making of such
// rows from canvas shapes has a test of its own. Data functions feed the test of the same name one
// case at a time; the tests share the folder and the default locale set before them. The two enums
// need a metatype because test data columns are stored by type.
Q_DECLARE_METATYPE(TempUnit)
Q_DECLARE_METATYPE(MeasurementTable::Language)

namespace {

// The sides differ so that swapped axes show: a transposed matrix would have 7 columns and 9 rows
// and fail the size checks.
constexpr int Width = 9;
constexpr int Height = 7;

// Readings across the whole 16-bit range, with many repeats.
qint16 reading(int x, int y)
{
    // Opposite corners hold the limits of qint16, so the conversions meet the largest magnitudes
    // and the first and last cells are pinned.
    if (x == 0 && y == 0)
        return -32768;
    if (x == Width - 1 && y == Height - 1)
        return 32767;
    static const qint16 values[] = {0, -1, 5, -5, 231, 365, -105, -400, 1999, 250, -178};
    // Steps by 3 along a row and by 5 down a column, so neighbours differ: (1, 0) takes index 3,
    // which is -5, and (0, 1) index 5, which is 365. At (2, 1) the sum 11 wraps to index 0.
    return values[(x * 3 + y * 5) % 11];
}

RawMatrix testMatrix()
{
    QByteArray data(2 * Width * Height, '\0');
    // Row by row, two bytes a cell, low byte first whatever the host's order: (2, 1) is cell 11
    // and starts at byte 22.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            qToLittleEndian<qint16>(reading(x, y),
                                    reinterpret_cast<uchar *>(data.data()) + 2 * (y * Width + x));
    return RawMatrix(data, Width, Height);
}

// The temperature in the unit from the tenths, in exact decimal steps.
double exactInUnit(qint16 tenths, TempUnit unit)
{
    // The sums stay whole hundredths of a degree in int, so only the final division rounds. 365
    // tenths give 6570 + 3200 = 9770, or 97.7 Fahrenheit, and 3650 + 27315 = 30965, or 309.65
    // kelvin.
    switch (unit) {
    case TempUnit::Fahrenheit:
        return (tenths * 18 + 3200) / 100.0;
    case TempUnit::Kelvin:
        return (tenths * 10 + 27315) / 100.0;
    default:
        return tenths / 10.0;
    }
}

void addUnitRows()
{
    QTest::addColumn<TempUnit>("unit");
    QTest::newRow("Celsius") << TempUnit::Celsius;
    QTest::newRow("Fahrenheit") << TempUnit::Fahrenheit;
    QTest::newRow("Kelvin") << TempUnit::Kelvin;
}

QList<MeasurementRow> tableRows()
{
    MeasurementRow rect;
    rect.measurement.kind = ShapeKind::Rectangle;
    rect.measurement.cells = 651;
    // More decimals than the table prints, so rounding is tested too: in Celsius these come out as
    // 23.46 and 0.43.
    rect.measurement.mean = 23.456;
    rect.measurement.sd = 0.4321;
    rect.extremes.maxTemp = 25.3f;
    rect.extremes.maxPos = QPoint(12, 7);
    rect.extremes.minTemp = 21.0f;
    rect.extremes.minPos = QPoint(3, 4);

    MeasurementRow line;
    line.measurement.kind = ShapeKind::Line;
    line.measurement.cells = 3;
    line.measurement.mean = 20.0;
    // Only this row has a profile, which the CSV prints after the table. Its deviation and minimum
    // position are left unset, and the expected texts show them as 0.00 and 0, 0.
    line.measurement.profile = {19.9f, 20.0f, 20.1f};
    line.extremes.maxTemp = 20.1f;
    line.extremes.maxPos = QPoint(2, 2);
    line.extremes.minTemp = 19.9f;

    MeasurementRow point;
    point.measurement.kind = ShapeKind::Point;
    point.measurement.cells = 1;
    point.measurement.mean = 36.5;
    // The extremes differ from the mean of 36.5, so a mix-up of these columns changes the text.
    point.extremes.maxTemp = point.extremes.minTemp = 36.6f;
    point.extremes.maxPos = point.extremes.minPos = QPoint(5, 6);
    return {rect, line, point};
}

} // namespace

// Qt Test calls initTestCase first and then the other tests in the order declared, once for each
// row of a _data partner. A failed QVERIFY or QCOMPARE returns from the function at once, so later
// lines may rely on the checks before them.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvReadsBack_data();
    void csvReadsBack();
    void tiffReadsBack_data();
    void tiffReadsBack();
    void formatByName_data();
    void formatByName();
    void failedWritesLeaveNoFile();
    void table_data();
    void table();
    void rowsOfCanvasShapes();

private:
    // Deleted with its contents when the test object goes. The unit rows reuse one file name, so
    // the second and third must replace an existing file.
    QTemporaryDir dir;
};

// Numbers must not follow the locale: a decimal comma would break the CSV.
void TestExport::initTestCase()
{
    QVERIFY(dir.isValid());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestExport::csvReadsBack_data()
{
    addUnitRows();
}

void TestExport::csvReadsBack()
{
    QFETCH(TempUnit, unit);
    const RawMatrix matrix = testMatrix();
    const QString path = dir.filePath(QStringLiteral("matrix.csv"));
    QString error;
    QVERIFY2(writeMatrix(path, matrix, unit, &error), qPrintable(error));
    const QByteArray text = FixtureFile::read(path);
    // The file must carry the bytes of matrixCsv unchanged; the checks below then apply to both.
    QCOMPARE(text, matrixCsv(matrix, unit));

    QVERIFY(text.endsWith('\n'));
    // The last newline is cut off first, as split would otherwise return an empty eighth line.
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    QCOMPARE(lines.size(), Height);
    for (int y = 0; y < Height; ++y) {
        const QList<QByteArray> fields = lines.at(y).split(',');
        QCOMPARE(fields.size(), Width);
        for (int x = 0; x < Width; ++x) {
            // Taken from reading() rather than from the matrix, so a cell decoded from the wrong
            // place is noticed.
            const qint16 tenths = reading(x, y);
            // As the viewer prints the reading, without the sign ...
            QCOMPARE(QString::fromLatin1(fields.at(x)),
                     formatTemperatureNumber(float(tenths) / 10.0f, int(unit)));
            // ... which is the temperature to one decimal.
            bool ok = false;
            const double value = fields.at(x).toDouble(&ok);
            QVERIFY(ok);
            // Half a tenth is the most that rounding may move a value. Kelvin reaches that limit
            // in every cell, as 273.15 added to whole tenths always ends in 5 hundredths; the 1e-9
            // absorbs the binary error there.
            QVERIFY2(std::abs(value - exactInUnit(tenths, unit)) <= 0.05 + 1e-9,
                     fields.at(x).constData());
        }
    }
    // The first cell is -32768 tenths: -3276.8 degrees Celsius, -5866.24 Fahrenheit and -3003.65
    // kelvin before rounding.
    QCOMPARE(lines.first().split(',').first(),
             QByteArray(unit == TempUnit::Celsius      ? "-3276.8"
                        : unit == TempUnit::Fahrenheit ? "-5866.2"
                                                       : "-3003.7"));
}

void TestExport::tiffReadsBack_data()
{
    addUnitRows();
}

void TestExport::tiffReadsBack()
{
    QFETCH(TempUnit, unit);
    const RawMatrix matrix = testMatrix();
    const QString path = dir.filePath(QStringLiteral("matrix.tif"));
    QString error;
    QVERIFY2(writeMatrix(path, matrix, unit, &error), qPrintable(error));

    const FloatTiff tiff = FloatTiff::read(path);
    QVERIFY(tiff.opened);
    QCOMPARE(tiff.size, QSize(Width, Height));
    QCOMPARE(tiff.bitsPerSample, 32);
    QCOMPARE(tiff.samplesPerPixel, 1);
    QCOMPARE(tiff.sampleFormat, int(SAMPLEFORMAT_IEEEFP));
    QVERIFY(tiff.description.contains(unit == TempUnit::Celsius      ? "Celsius"
                                      : unit == TempUnit::Fahrenheit ? "Fahrenheit"
                                                                     : "kelvin"));
    const QVector<float> &cells = tiff.cells;
    // Must come before the loop, which indexes cells without a check of its own.
    QCOMPARE(cells.size(), Width * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float value = cells.at(y * Width + x);
            const double exact = exactInUnit(reading(x, y), unit);
            const float celsius = float(reading(x, y)) / 10.0f;
            // QCOMPARE on floats allows a small relative difference, so this ties the cell to the
            // shared conversion without asking for equal bits.
            QCOMPARE(value, float(temperatureInUnit(celsius, int(unit))));
            // An absolute bound against the decimal value. The largest magnitude here is about
            // 5930 in Fahrenheit, where neighbouring floats lie about 0.0005 apart, so 1e-3 leaves
            // room for two such steps.
            QVERIFY2(std::abs(value - exact) <= 1e-3,
                     qPrintable(QStringLiteral("%1 at (%2, %3)").arg(value).arg(x).arg(y)));
        }
    }
}

void TestExport::formatByName_data()
{
    QTest::addColumn<QString>("name");
    // The enum travels as int, which needs no metatype declaration.
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << "out.csv" << int(MatrixFormat::Csv);
    // The dot in the folder name must not be taken for the start of the suffix, and case must not
    // matter.
    QTest::newRow("upper-case CSV in a folder") << "a.b/OUT.CSV" << int(MatrixFormat::Csv);
    QTest::newRow("tif") << "out.tif" << int(MatrixFormat::Tiff);
    QTest::newRow("tiff") << "out.Tiff" << int(MatrixFormat::Tiff);
    QTest::newRow("png") << "out.png" << int(MatrixFormat::Unknown);
    // A name that merely equals a suffix, without a dot, selects no format.
    QTest::newRow("no suffix") << "csv" << int(MatrixFormat::Unknown);
}

void TestExport::formatByName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(matrixFormatFor(name)), format);
}

void TestExport::failedWritesLeaveNoFile()
{
    const RawMatrix matrix = testMatrix();
    QString error;
    const QString png = dir.filePath(QStringLiteral("matrix.png"));
    // The format comes from the name, so an unknown suffix must fail before a file appears.
    QVERIFY(!writeMatrix(png, matrix, TempUnit::Celsius, &error));
    QVERIFY(error.contains(png));
    QVERIFY(!QFile::exists(png));

    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/matrix.tif"));
    // The missing folders are not created on the way; the message has to name the path as it was
    // passed in.
    QVERIFY(!writeMatrix(missingFolder, matrix, TempUnit::Celsius, &error));
    QVERIFY(error.startsWith(QStringLiteral("cannot write '%1'").arg(missingFolder)));

    const QString empty = dir.filePath(QStringLiteral("empty.csv"));
    // The name is good here, and it is the matrix without cells that must be refused.
    QVERIFY(!writeMatrix(empty, RawMatrix(), TempUnit::Celsius, &error));
    QVERIFY(!QFile::exists(empty));

    // A folder in the way: the write fails and the folder stays as it was.
    const QString folder = dir.filePath(QStringLiteral("taken.csv"));
    QVERIFY(QDir().mkpath(folder));
    // Calls the byte writer directly, below the choice of format. The path is new to this test, so
    // a message left in error by an earlier call cannot satisfy the check below.
    QVERIFY(!saveBytes(folder, "1,2\n", &error));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(error.contains(folder));
}

void TestExport::table_data()
{
    QTest::addColumn<MeasurementTable::Language>("language");
    QTest::addColumn<TempUnit>("unit");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("expected");

    QTest::newRow("clipboard, English, Celsius")
        << MeasurementTable::Language::English << TempUnit::Celsius << false
        << QString::fromUtf8("No.\tShape\tCells\tMean (℃)\tSD (℃)\tMaximum (℃)\tMax X\tMax Y\t"
                             "Minimum (℃)\tMin X\tMin Y\n"
                             "1\tRectangle\t651\t23.46\t0.43\t25.3\t12\t7\t21.0\t3\t4\n"
                             "2\tLine\t3\t20.00\t0.00\t20.1\t2\t2\t19.9\t0\t0\n"
                             "3\tPoint\t1\t36.50\t0.00\t36.6\t5\t6\t36.6\t5\t6\n");
    // The deviation is a difference, so it is scaled without the offset of 32: 0.4321 * 1.8 gives
    // 0.78, while the mean 23.456 gives 42.2208 + 32, printed as 74.22.
    QTest::newRow("clipboard, Chinese, Fahrenheit")
        << MeasurementTable::Language::Chinese << TempUnit::Fahrenheit << false
        << QString::fromUtf8("序号\t形状\t点数\t平均温度(℉)\t标准差(℉)\t最大温度(℉)\t最大温度X\t"
                             "最大温度Y\t最小温度(℉)\t最小温度X\t最小温度Y\n"
                             "1\t矩形\t651\t74.22\t0.78\t77.5\t12\t7\t69.8\t3\t4\n"
                             "2\t线\t3\t68.00\t0.00\t68.2\t2\t2\t67.8\t0\t0\n"
                             "3\t点\t1\t97.70\t0.00\t97.9\t5\t6\t97.9\t5\t6\n");
    // Tenths in Kelvin fall on a decimal half, and the binary value decides the direction: the
    // profile's 293.05, 293.15 and 293.25 print as 293.0, 293.1 and 293.3. The 2 before the
    // profile is the number of the line's row.
    QTest::newRow("file, English, Kelvin")
        << MeasurementTable::Language::English << TempUnit::Kelvin << true
        << QString::fromUtf8("No.,Shape,Cells,Mean (K),SD (K),Maximum (K),Max X,Max Y,"
                             "Minimum (K),Min X,Min Y\n"
                             "1,Rectangle,651,296.61,0.43,298.4,12,7,294.1,3,4\n"
                             "2,Line,3,293.15,0.00,293.3,2,2,293.0,0,0\n"
                             "3,Point,1,309.65,0.00,309.7,5,6,309.7,5,6\n"
                             "\n"
                             "2,Profile (K),293.0,293.1,293.3\n");
    QTest::newRow("file, Chinese, Celsius")
        << MeasurementTable::Language::Chinese << TempUnit::Celsius << true
        << QString::fromUtf8("序号,形状,点数,平均温度(℃),标准差(℃),最大温度(℃),最大温度X,"
                             "最大温度Y,最小温度(℃),最小温度X,最小温度Y\n"
                             "1,矩形,651,23.46,0.43,25.3,12,7,21.0,3,4\n"
                             "2,线,3,20.00,0.00,20.1,2,2,19.9,0,0\n"
                             "3,点,1,36.50,0.00,36.6,5,6,36.6,5,6\n"
                             "\n"
                             "2,温度曲线(℃),19.9,20.0,20.1\n");
}

void TestExport::table()
{
    QFETCH(MeasurementTable::Language, language);
    QFETCH(TempUnit, unit);
    QFETCH(bool, csv);
    QFETCH(QString, expected);
    const QList<MeasurementRow> rows = tableRows();
    // The clipboard form has no profile block, and the file checks below do not apply to it.
    if (!csv) {
        QCOMPARE(MeasurementTable::tabSeparated(rows, unit, language), expected);
        return;
    }
    QCOMPARE(MeasurementTable::csv(rows, unit, language), expected);
    // The file is the same text in UTF-8 behind a byte order mark, which tells a reader the
    // encoding of the degree signs and Chinese headings.
    QCOMPARE(MeasurementTable::csvFile(rows, unit, language),
             QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
    // Only the header without shapes.
    QCOMPARE(MeasurementTable::csv({}, unit, language), expected.left(expected.indexOf('\n') + 1));
}

void TestExport::rowsOfCanvasShapes()
{
    ParseEntiy entiy;
    entiy.tempWidth = Width;
    entiy.tempHeight = Height;
    QByteArray data(2 * Width * Height, '\0');
    // Cell i holds i whole degrees, stored as 10 * i tenths, so an expected mean can be read off
    // the cell numbers.
    for (int i = 0; i < Width * Height; ++i)
        qToLittleEndian<qint16>(qint16(10 * i), reinterpret_cast<uchar *>(data.data()) + 2 * i);
    entiy.tempData = data;

    DrawPath shape{QPainterPath(QPointF(1, 1))};
    // Deliberately unlike the matrix, where cell (4, 4) holds 40 degrees: the stored extremes must
    // be passed on, not measured again.
    shape.minMax.maxTemp = 12.5f;
    shape.minMax.maxPos = QPoint(4, 4);
    shape.measurement.kind = ShapeKind::Oval;
    // A point stores no extremes: both are the 3 x 3 mean the overlay shows.
    DrawPath point(QPoint(0, 0));
    point.measurement.kind = ShapeKind::Point;
    const QList<MeasurementRow> rows = MeasurementRow::fromShapes({shape, point}, entiy);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).measurement.kind, ShapeKind::Oval);
    QCOMPARE(rows.at(0).extremes.maxTemp, 12.5f);
    QCOMPARE(rows.at(0).extremes.maxPos, QPoint(4, 4));
    // Cells 0, 1, 9 and 10 hold 0, 1, 9 and 10 degrees.
    QCOMPARE(rows.at(1).extremes.maxTemp, 5.0f);
    // The 3 x 3 window is cut at the corner to four cells, so the mean is (0 + 1 + 9 + 10) / 4 =
    // 5. Dividing by nine would give about 2.2.
    QCOMPARE(rows.at(1).extremes.minTemp, 5.0f);
    QCOMPARE(rows.at(1).extremes.maxPos, QPoint(0, 0));
    QCOMPARE(rows.at(1).extremes.minPos, QPoint(0, 0));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after the class because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
