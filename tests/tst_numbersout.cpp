// Numbers out of the window: Ctrl+C puts the table of the drawn shapes on the
// clipboard, the save dialog writes the picture, the measurement table or the
// temperature matrix (read back, the TIFF through libtiff), and the reading
// under the cursor speaks the window's language.

#include "canvasfixture.h"
#include "clicall.h"
#include "detachedthreads.h"
#include "drawlabel.h"
#include "fixturefile.h"
#include "floattiff.h"
#include "formattemperature.h"
#include "measurementrow.h"
#include "measurementtable.h"
#include "modalanswers.h"
#include "widget.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolTip>
#include <QtTest>

using namespace modaltest;

namespace {

// Size of the matrix in shot.jpg. Its 4 to 3 proportions match the 900 x 675 canvas, so a cell is
// equally wide and high there. Changing either number moves the cells that the drags and the
// readout test refer to.
constexpr int Width = 40;
constexpr int Height = 30;

// Below and above zero, no two neighbours alike.
int reading(int x, int y)
{
    // The value is in tenths of a degree Celsius. Cell (0, 0) gives -120, or -12.0 degrees, and
    // the far corner (39, 29) gives -120 + 351 + 116 + 9 = 356, or 35.6 degrees.
    return -120 + 9 * x + 4 * y + (x * y) % 11;
}

QLineEdit *nameField(QFileDialog *dialog)
{
    // This is the object name Qt gives the name field in its own file dialog. A native system
    // dialog has no such child, and the result would then be null.
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Finds a part of the window by its object name, so renaming a widget breaks the tests that use
// it. The assertion stops a debug build on a wrong name; without assertions the caller gets null.
// The window keeps ownership of the result.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(c);
    return c;
}

// The language a window made next starts in.
void storeLanguage(int language)
{
    // The path is relative, so it depends on initTestCase having moved to the temporary folder.
    // The settings object lives just for this statement and writes the file when it is destroyed,
    // so a window made on the next line can read it. 1 is English and 0 is Chinese.
    QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("/language/value"), language);
}

QStringList filtersIn(int language)
{
    // The position in the list matters, as the tests pick a filter by index: 0 for the picture, 1
    // for the measurements, 2 for the temperatures.
    return language == 1
               ? QStringList{"JPEG(*.jpg)", "Measurements (*.csv)", "Temperatures (*.csv *.tif)"}
               : QStringList{"JPEG(*.jpg)", "测量结果 (*.csv)", "温度 (*.csv *.tif)"};
}

MeasurementTable::Language tableLanguage(int language)
{
    return language == 1 ? MeasurementTable::Language::English
                         : MeasurementTable::Language::Chinese;
}

} // namespace

// The tests share one radiometric file, but each makes its own window. The language has to be
// stored before that window is built, because it is read as the window starts.
class TestNumbersOut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyPutsTheTableOnTheClipboard_data();
    void copyPutsTheTableOnTheClipboard();
    void copyWithNothingMeasuredKeepsTheClipboard();
    void tablesAgreeWithTheCommandLine();
    void saveWritesEachKind_data();
    void saveWritesEachKind();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void addedEndingAsksBeforeReplacing_data();
    void addedEndingAsksBeforeReplacing();
    void readoutSpeaksTheWindowsLanguage();

private:
    // Shows the window, made in the language, opens the file and draws a
    // rectangle, a line and a point.
    void openAndMeasure(Widget &w, int language, bool draw = true);
    // Current folder and home of the whole run, removed with its contents when the test object is
    // destroyed.
    QTemporaryDir dir;
    QString file;
};

void TestNumbersOut::initTestCase()
{
    QVERIFY(dir.isValid());
    // The settings file is addressed as ./parse.ini, so this keeps the run from reading or
    // changing one in the folder it was started from.
    QVERIFY(QDir::setCurrent(dir.path()));
    // On Unix systems the desktop folder is derived from HOME, so HOME must be changed before that
    // path is asked for below.
    qputenv("HOME", dir.path().toUtf8());
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    file = canvastest::writeFile(dir.path(), QStringLiteral("shot.jpg"),
                                 canvastest::radiometricFile(Width, Height, reading, true));
}

void TestNumbersOut::init()
{
    // Language and save folder are kept in this file, so it is removed before each test and data
    // row. Otherwise one row would start with the choices of the one before.
    QFile::remove(QStringLiteral("./parse.ini"));
}

void TestNumbersOut::cleanup()
{
    // A tool tip or a worker can outlive the window that started it. Both are given time to
    // finish, up to 2 and 10 seconds, so that they do not reach into the next test. A leftover is
    // logged as a warning and does not fail the test.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        qWarning("the tool tip is still up");
    if (!QTest::qWaitFor([] { return DetachedThreads::running() == 0; }, 10000))
        qWarning("a worker is still running");
    QCoreApplication::processEvents();
    // Objects released with deleteLater may wait for an event loop that is no longer running.
    // Sending their events here deletes them before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The language must be the one stored before the window was made, as it is compared with the
// window's language box. A failed check returns from this helper alone, so the calling test still
// goes on. Without drawing, the file is open but nothing is measured.
void TestNumbersOut::openAndMeasure(Widget &w, int language, bool draw)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(child<QComboBox>(w, "title_bar_language")->currentIndex(), language);
    w.openPath(file);
    auto *canvas = child<DrawLabel>(w, "content_image");
    // The picture may arrive some time after openPath has returned, so its arrival is waited for.
    // The canvas size is checked after that, since the drags below depend on it.
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(canvas->size(), QSize(900, 675)); // 22.5 canvas pixels per cell
    if (!draw)
        return;
    canvas->setDrawMode(DrawMode::Rect);
    canvastest::drag(canvas, {QPoint(100, 100), QPoint(300, 250)});
    canvas->setDrawMode(DrawMode::Line);
    canvastest::drag(canvas, {QPoint(50, 400), QPoint(600, 400)});
    canvas->setDrawMode(DrawMode::Point);
    // A single position serves as both press and release. At 22.5 pixels per cell, (450, 300) is
    // cell (20, 13).
    canvastest::drag(canvas, {QPoint(450, 300)});
    QCOMPARE(canvas->drawnShapes().size(), 3);
}

void TestNumbersOut::copyPutsTheTableOnTheClipboard_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("kinds");
    // The headings are written out here and not taken from the table code, so a changed heading or
    // column order is noticed. Units count 0 for Celsius, 1 for Fahrenheit and 2 for Kelvin.
    QTest::newRow("English, Celsius")
        << 1 << 0
        << "No.\tShape\tCells\tMean (℃)\tSD (℃)\tMaximum (℃)\tMax X\tMax Y\tMinimum (℃)\tMin "
           "X\tMin Y"
        << QStringList{"Rectangle", "Line", "Point"};
    QTest::newRow("Chinese, Fahrenheit")
        << 0 << 1
        << "序号\t形状\t点数\t平均温度(℉)\t标准差(℉)\t最大温度(℉)\t最大温度X\t最大温度Y\t最小温度("
           "℉)\t最小温度X\t最小温度Y"
        << QStringList{"矩形", "线", "点"};
    QTest::newRow("English, Kelvin")
        << 1 << 2
        << "No.\tShape\tCells\tMean (K)\tSD (K)\tMaximum (K)\tMax X\tMax Y\tMinimum (K)\tMin "
           "X\tMin Y"
        << QStringList{"Rectangle", "Line", "Point"};
}

void TestNumbersOut::copyPutsTheTableOnTheClipboard()
{
    QFETCH(int, language);
    QFETCH(int, unit);
    QFETCH(QString, header);
    QFETCH(QStringList, kinds);
    storeLanguage(language);
    Widget w;
    openAndMeasure(w, language);
    // The unit is changed after the shapes were drawn, so the copied table has to use the unit
    // chosen at the time of copying, not the one in force while measuring.
    child<QComboBox>(w, "device_tempunit")->setCurrentIndex(unit);
    auto *canvas = child<DrawLabel>(w, "content_image");
    // Text left by an earlier row could otherwise pass for a fresh copy.
    QApplication::clipboard()->clear();

    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    const QStringList lines = copied.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5); // header, three shapes, and the end of the last line
    QCOMPARE(lines.first(), header);
    QVERIFY(lines.last().isEmpty());
    // The rows are built from the canvas's own shapes, so the loop checks the text of the table
    // against the stored measurements. Fields 5 to 7 hold the maximum with its x and y, and fields
    // 8 to 10 the minimum.
    const QList<MeasurementRow> rows =
        MeasurementRow::fromShapes(canvas->drawnShapes(), canvas->currentEntiy());
    for (int i = 0; i < 3; ++i) {
        const QStringList fields = lines.at(i + 1).split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 11);
        QCOMPARE(fields.at(0), QString::number(i + 1));
        QCOMPARE(fields.at(1), kinds.at(i));
        QCOMPARE(fields.at(2), QString::number(rows.at(i).measurement.cells));
        // The hottest and coldest spot as the canvas labels them, in the unit.
        QCOMPARE(fields.at(5), formatTemperatureNumber(rows.at(i).extremes.maxTemp, unit));
        QCOMPARE(fields.at(6), QString::number(rows.at(i).extremes.maxPos.x()));
        QCOMPARE(fields.at(8), formatTemperatureNumber(rows.at(i).extremes.minTemp, unit));
        QCOMPARE(fields.at(10), QString::number(rows.at(i).extremes.minPos.y()));
    }
    QCOMPARE(lines.at(3).split('\t').at(2), QString("1")); // a point is one cell
    // The whole text is compared last, which also covers the fields the loop leaves out, such as
    // mean and standard deviation.
    QCOMPARE(copied, MeasurementTable::tabSeparated(rows, TempUnit(unit), tableLanguage(language)));
}

// Nothing measured: Ctrl+C leaves the clipboard as it was, with or without a file.
void TestNumbersOut::copyWithNothingMeasuredKeepsTheClipboard()
{
    storeLanguage(1);
    Widget w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A known text makes an unwanted copy visible, even one that would write an empty string.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

    openAndMeasure(w, 1, false);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));

    // After undoing the only shape, too.
    auto *canvas = child<DrawLabel>(w, "content_image");
    // No tool is chosen here: the one the window starts with has to take a single click as a
    // shape. The copy that follows proves that a shape was there to undo.
    canvastest::drag(canvas, {QPoint(450, 300)});
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("No.\t")));
    // The table just copied has replaced the marker, so it is put back before the undo is tested.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
}

// The window shows a 900 x 675 matrix (its grey picture 4 x 3) at one canvas
// pixel per cell, where calidra-cli collects the same cells for the same shapes:
// what Ctrl+C copies and what "Measurements" saves is then the command's
// table to the letter, profile rows included.
void TestNumbersOut::tablesAgreeWithTheCommandLine()
{
    constexpr int FullWidth = 900;
    constexpr int FullHeight = 675;
    const auto scene = [](int x, int y) {
        // Scatters readings by up to 96 tenths, lowers them by 2 for each ten rows and adds a hot
        // corner right of x 600 and above y 100. With 150 as the base elsewhere they stay above
        // zero: the lowest possible is 150 - 134 = 16.
        const quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
        return (x > 600 && y < 100 ? 900 : 150) + int(h % 97u) - 2 * (y / 10);
    };
    const QString full =
        canvastest::writeFile(dir.path(), QStringLiteral("full.jpg"),
                              canvastest::radiometricFile(FullWidth, FullHeight, scene, false));
    storeLanguage(1);
    Widget w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.openPath(full);
    auto *canvas = child<DrawLabel>(w, "content_image");
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(canvas->size(), QSize(FullWidth, FullHeight));
    // This must match the unit given to the command further down, which is Fahrenheit in both.
    child<QComboBox>(w, "device_tempunit")->setCurrentIndex(1);

    struct Shape
    {
        DrawMode mode;
        QList<QPoint> drag;
        QStringList option;
    };
    // Each entry gives one shape twice, as a drag and as a command option. Rectangle and oval
    // options take a corner with width and height: the drag from (4, 8) to (634, 208) becomes
    // 4,8,630,200. Line and polygon options list their points.
    const QList<Shape> shapes = {
        {DrawMode::Rect, {{4, 8}, {634, 208}}, {"--rect", "4,8,630,200"}},
        {DrawMode::Line, {{3, 660}, {897, 1}}, {"--line", "3,660,897,1"}},
        {DrawMode::Oval, {{100, 300}, {710, 500}}, {"--oval", "100,300,610,200"}},
        {DrawMode::Irregular,
         {{5, 400}, {814, 450}, {690, 640}, {8, 600}},
         {"--polygon", "5,400,814,450,690,640,8,600"}},
        {DrawMode::Point, {{685, 50}}, {"--point", "685,50"}},
    };
    QStringList args{QStringLiteral("measure"), full};
    // Drawing and adding options in the same loop keeps both in one order, on which the row
    // numbers of the two tables depend.
    for (const Shape &shape : shapes) {
        canvas->setDrawMode(shape.mode);
        canvastest::drag(canvas, shape.drag);
        args += shape.option;
    }
    QCOMPARE(canvas->drawnShapes().size(), shapes.size());
    args += QStringList{"--unit", "f", "--format", "csv"};
    const CliCall call = CliCall::run(args);
    QCOMPARE(call.status, 0);
    QCOMPARE(call.err, QString());
    const QString &out = call.out;
    // A blank line separates the table from the profile, so the first double line break marks the
    // end of the table. One character more is kept below, as the copied text ends with a line
    // break too.
    const int tableEnd = out.indexOf(QStringLiteral("\n\n"));
    QVERIFY(tableEnd > 0);
    QVERIFY(out.mid(tableEnd).count(QLatin1Char('\n')) > 2); // the line's profile follows

    QApplication::clipboard()->clear();
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    // The copied table has tabs where the command writes commas. A plain exchange works as long as
    // no field contains a comma itself.
    QCOMPARE(QApplication::clipboard()->text(),
             out.left(tableEnd + 1).replace(QLatin1Char(','), QLatin1Char('\t')));

    QTemporaryDir saved;
    // The answer must be arranged before the click, because the click does not return until the
    // dialog has been dealt with. The file can therefore be read straight after it.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->selectNameFilter(filtersIn(1).value(1));
        typeFileName(dialog, saved.filePath("table.csv"));
    });
    QTest::mouseClick(child<QPushButton>(w, "content_bar_save"), Qt::LeftButton);
    // The saved file starts with the three bytes of the UTF-8 byte order mark, which the command
    // does not print. After them the two must agree byte for byte, profile included.
    QCOMPARE(FixtureFile::read(saved.filePath("table.csv")), "\xEF\xBB\xBF" + out.toUtf8());
}

void TestNumbersOut::saveWritesEachKind_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("filter"); // index among the dialog's filters
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("picture") << 1 << 0 << 0 << "view.jpg"
                             << "view.jpg";
    QTest::newRow("measurements") << 1 << 1 << 1 << "table.csv"
                                  << "table.csv";
    // An ending is added when the typed name has none that suits the filter. It is appended and
    // never takes the place of what was typed: matrix.dat becomes matrix.dat.csv. An ending of
    // .TIFF is kept as it stands, although the filter names just *.tif.
    QTest::newRow("measurements, Chinese, no ending") << 0 << 0 << 1 << "表格"
                                                      << "表格.csv";
    QTest::newRow("temperatures as CSV") << 1 << 1 << 2 << "matrix.csv"
                                         << "matrix.csv";
    QTest::newRow("temperatures as TIFF") << 1 << 2 << 2 << "matrix.tif"
                                          << "matrix.tif";
    QTest::newRow("temperatures as TIFF, Chinese") << 0 << 0 << 2 << "矩阵.TIFF"
                                                   << "矩阵.TIFF";
    QTest::newRow("temperatures, unknown ending") << 1 << 0 << 2 << "matrix.dat"
                                                  << "matrix.dat.csv";
}

void TestNumbersOut::saveWritesEachKind()
{
    QFETCH(int, language);
    QFETCH(int, unit);
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir out;
    storeLanguage(language);
    Widget w;
    openAndMeasure(w, language);
    child<QComboBox>(w, "device_tempunit")->setCurrentIndex(unit);
    auto *canvas = child<DrawLabel>(w, "content_image");

    QStringList filters;
    QString initialFilter, proposed, followed;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        initialFilter = dialog->selectedNameFilter();
        proposed = nameField(dialog)->text();
        // The filter is chosen before the name is typed, because changing it rewrites the ending
        // of the name in the field.
        dialog->selectNameFilter(filtersIn(language).value(filter));
        followed = nameField(dialog)->text();
        typeFileName(dialog, out.filePath(typed));
    });
    QTest::mouseClick(child<QPushButton>(w, "content_bar_save"), Qt::LeftButton);

    // The picture stays the default; the proposed name's ending follows the filter.
    QCOMPARE(filters, filtersIn(language));
    QCOMPARE(initialFilter, QString("JPEG(*.jpg)"));
    QVERIFY2(proposed.endsWith(".jpg"), qPrintable(proposed));
    // The four characters of .jpg are cut off and replaced, which relies on the ending checked in
    // the line before. The measurement and the temperature filter both propose .csv.
    QCOMPARE(followed, filter == 0 ? proposed : proposed.chopped(4) + ".csv");

    const QString path = out.filePath(written);
    // Exactly one file may appear, so a second one under the typed name or a leftover of the
    // writing would fail here.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
    // The folder of the save is remembered in the same settings file as the language.
    QCOMPARE(QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("/save/value"))
                 .toString(),
             out.path());
    if (filter == 0) {
        QImageReader picture(path);
        QCOMPARE(picture.format(), QByteArray("jpeg"));
        QCOMPARE(picture.size(), QSize(1280, 685));
        return;
    }
    if (filter == 1) {
        const QList<MeasurementRow> rows =
            MeasurementRow::fromShapes(canvas->drawnShapes(), canvas->currentEntiy());
        const QByteArray bytes = FixtureFile::read(path);
        QCOMPARE(bytes, MeasurementTable::csvFile(rows, TempUnit(unit), tableLanguage(language)));
        // The table, a blank line, then the line's profile in a row of its own.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n');
        QCOMPARE(lines.at(0).section(',', 0, 1), language == 1 ? "No.,Shape" : "序号,形状");
        QCOMPARE(lines.at(2).section(',', 1, 1), language == 1 ? "Line" : "线");
        QVERIFY(lines.at(4).isEmpty());
        const QStringList profile = lines.at(5).split(',');
        // The profile row starts with the number of its shape, and the line was drawn second. Two
        // leading fields come before the readings, hence the 2 taken off the count below.
        QCOMPARE(profile.at(0), QString("2"));
        QCOMPARE(profile.size() - 2, rows.at(1).measurement.profile.size());
        // The line runs from x 50 to x 600, which is column 2 to 26 at 22.5 pixels each, or 25
        // cells.
        QVERIFY(profile.size() > 20);
        return;
    }
    // The whole matrix in the unit, whatever the shapes.
    if (QFileInfo(path).suffix() == "csv") {
        const QStringList lines = QString::fromLatin1(FixtureFile::read(path)).split('\n');
        // The last row ends with a line break too, so splitting leaves one empty entry after the
        // 30 rows.
        QCOMPARE(lines.size(), Height + 1);
        for (int y = 0; y < Height; ++y) {
            const QStringList cells = lines.at(y).split(',');
            QCOMPARE(cells.size(), Width);
            for (int x = 0; x < Width; ++x)
                QCOMPARE(cells.at(x), formatTemperatureNumber(reading(x, y) / 10.0f, unit));
        }
    } else {
        const FloatTiff tiff = FloatTiff::read(path);
        QCOMPARE(tiff.size, QSize(Width, Height));
        const QVector<float> &cells = tiff.cells;
        QCOMPARE(cells.size(), Width * Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                QCOMPARE(cells.at(y * Width + x),
                         float(temperatureInUnit(reading(x, y) / 10.0f, unit)));
    }
}

void TestNumbersOut::failedWriteIsReported_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // The %1 stands for the path, which the test fills in once the target is known.
    QTest::newRow("measurements") << 1 << 1 << "table.csv"
                                  << "Warning"
                                  << "Could not save the measurements to %1";
    QTest::newRow("temperatures, Chinese") << 0 << 2 << "matrix.tif"
                                           << "警告"
                                           << "温度保存失败：%1";
}

void TestNumbersOut::failedWriteIsReported()
{
    QFETCH(int, language);
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, message);
    storeLanguage(language);
    Widget w;
    openAndMeasure(w, language);
    // A folder that is a file: nothing can be written below it.
    QTemporaryDir out;
    // A plain file takes the place of the folder, so opening anything below it fails whatever
    // rights the user running the tests has.
    const QString blocker = out.filePath("not-a-folder");
    QFile b(blocker);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    const QString target = blocker + "/" + name;

    QString seenTitle, seenMessage;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // The answer to the message box is set up while the file dialog is still open, since the
        // box appears once the name has been accepted.
        answerMessageBox(QMessageBox::Ok, &seenTitle, &seenMessage);
        dialog->selectNameFilter(filtersIn(language).value(filter));
        typeFileName(dialog, target);
    });
    QTest::mouseClick(child<QPushButton>(w, "content_bar_save"), Qt::LeftButton);
    QTRY_VERIFY(!seenMessage.isEmpty());
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenMessage, message.arg(QDir::toNativeSeparators(target)));
    // The failed save must leave nothing behind: the blocking file is still the sole entry.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"not-a-folder"});
}

void TestNumbersOut::addedEndingAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("replace") << true;
    QTest::newRow("keep") << false;
}

// The dialog asked about the name typed; the ending added to it makes another
// name, which may exist already.
void TestNumbersOut::addedEndingAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    QTemporaryDir out;
    // This is the name the save ends up with, not the one typed, so the dialog itself finds no
    // file to ask about.
    const QString existing =
        canvastest::writeFile(out.path(), QStringLiteral("matrix.dat.csv"), "earlier\n");
    storeLanguage(1);
    Widget w;
    // The temperatures come from the whole matrix, so no shape has to be drawn.
    openAndMeasure(w, 1, false);

    QString title, question;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        answerMessageBox(replace ? QMessageBox::Yes : QMessageBox::No, &title, &question);
        dialog->selectNameFilter(filtersIn(1).value(2));
        typeFileName(dialog, out.filePath("matrix.dat"));
    });
    QTest::mouseClick(child<QPushButton>(w, "content_bar_save"), Qt::LeftButton);
    QTRY_VERIFY(!question.isEmpty());
    QCOMPARE(title, QString("Save picture"));
    QCOMPARE(question,
             QDir::toNativeSeparators(existing) + " already exists.\nDo you want to replace it?");
    const QByteArray now = FixtureFile::read(existing);
    // A replaced file has one line break for each of the 30 matrix rows, while the earlier text
    // has just one. After a No the earlier bytes must be untouched.
    if (replace)
        QCOMPARE(now.count('\n'), Height);
    else
        QCOMPARE(now, QByteArray("earlier\n"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"matrix.dat.csv"});
}

void TestNumbersOut::readoutSpeaksTheWindowsLanguage()
{
    storeLanguage(1);
    Widget w;
    openAndMeasure(w, 1, false);
    auto *canvas = child<DrawLabel>(w, "content_image");
    // Canvas (100, 50) is cell (4, 2): -120 + 36 + 8 + 8 tenths.
    const QPoint pos(100, 50);
    // Moves with no button held, so the reading appears without anything being drawn.
    canvastest::mouse(canvas, QEvent::MouseMove, pos, Qt::NoButton);
    QCOMPARE(QToolTip::text(), QString("-6.8℃\nColumn 4, row 2"));
    // Language and unit are changed while the window is open, so the next reading must follow both
    // boxes and not the stored start language.
    child<QComboBox>(w, "title_bar_language")->setCurrentIndex(0);
    child<QComboBox>(w, "device_tempunit")->setCurrentIndex(1);
    // One pixel further is still cell (4, 2). Its -6.8 degrees Celsius are 19.76 Fahrenheit, shown
    // as 19.8.
    canvastest::mouse(canvas, QEvent::MouseMove, pos + QPoint(1, 1), Qt::NoButton);
    QCOMPARE(QToolTip::text(), QString("19.8℉\n列 4，行 2"));
}

QTEST_MAIN(TestNumbersOut)
#include "tst_numbersout.moc"
