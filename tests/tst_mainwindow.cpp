/*
 * Drives the application's main window the way a user would, with clicks, file dialogs and warning
 * boxes, and checks its labels, pictures and stored settings. A modal dialog blocks the click that
 * opens it, so the helpers arm an answer first and the dialog's contents are compared after the
 * click returns. Loading and rendering finish later, so their results are polled for. The tests
 * share one temporary folder, which is also the current directory, and the settings file in it is
 * removed before each test. The start in the system's language is checked by running this same
 * program again as a child process.
 */
#include "canvasfixture.h"
#include "detachedthreads.h"
#include "drawlabel.h"
#include "formattemperature.h"
#include "modalanswers.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "widget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace modaltest;

namespace {

// What a file dialog showed when it came up, recorded before it is accepted or cancelled, so a
// test can compare it after the dialog has gone.
struct FileDialogAnswer
{
    QString caption;
    QString directory;
    QString proposed;
};

// Answers the next file dialog with path (or cancels when path is empty).
void answerFileDialog(const QString &path, FileDialogAnswer *seen)
{
    // The callback runs later, while the dialog is up. It holds its own copy of path but only the
    // bare pointer seen, so the caller's record must live until the dialog has closed.
    whenModal([path, seen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        seen->caption = dialog->windowTitle();
        seen->directory = dialog->directory().absolutePath();
        // value(0) gives an empty string when nothing is selected, as an index into an empty list
        // would not be allowed.
        seen->proposed = dialog->selectedFiles().value(0);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        typeFileName(dialog, path);
    });
}

// Finds a widget below w by its object name and its type, at whatever depth. The names are plain
// strings, so renaming a widget in the form shows up at run time here, not when compiling.
// Q_ASSERT is compiled out of release builds, where a wrong name would return null.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(c);
    return c;
}

QString text(QWidget &w, const char *name)
{
    return child<QLabel>(w, name)->text();
}

// Opens the settings file afresh for each call. The path is relative and therefore depends on
// initTestCase having changed the current directory. QSettings objects on the same file in one
// process share their unsaved changes, so a value just set by the window is seen here too.
QVariant storedValue(const QString &key)
{
    return QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat).value(key);
}

// The temporary QSettings writes its change out when it is destroyed at the end of the statement.
// A window created afterwards finds the value.
void store(const QString &key, const QVariant &value)
{
    QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat).setValue(key, value);
}

// Cell values for small generated files. They grow with x and y, so the lowest is at the origin:
// warm(0, 0) is 200 and warm(5, 4) is 200 + 5 + 12 = 217.
int warm(int x, int y)
{
    return 200 + x + 3 * y;
}

// The position in this list is the palette number a file stores and the selector's index, so the
// order matters: 1 is iron, 3 is white.
const char *const PaletteBars[] = {":/res/ic_spectrum.png", ":/res/ic_iron.png",
                                   ":/res/ic_cool.png", ":/res/ic_white.png", ":/res/ic_black.png"};

// Brings the bar on screen to the same pixel format as paletteBar(), because QImage comparison
// also looks at the format and equal pictures could otherwise differ.
QImage paletteBarShown(QWidget &w)
{
    return child<QLabel>(w, "content_corlorlut_label")
        ->pixmap(Qt::ReturnByValue)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// There is no range check: palette must be 0 to 4.
QImage paletteBar(int palette)
{
    return QImage(PaletteBars[palette]).convertToFormat(QImage::Format_ARGB32);
}

// Counts the renders logged since the capture began, by the line that contains this marker.
// Pending deleteLater() requests are carried out first, so a line written on destruction is not
// missed. The count is cumulative: a test that saw 1 expects 2 after the next render.
int rendersIn(const LogCapture &log)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return log.messages().filter(QStringLiteral("ImageThread析构")).size();
}

// Weighted brightness from 0 to 255 in whole numbers; the weights add up to 1000. Pure red gives
// 299 * 255 / 1000 = 76. Alpha is ignored.
int luminance(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// The largest difference in brightness between the ground of an area (its
// most common colour) and any pixel on it: text must stand out.
int contrastIn(const QImage &image, const QRect &area)
{
    // The area must lie inside the image, since pixel() does not accept coordinates beyond it; the
    // caller intersects the two first. An empty area leaves the map empty and the result 0.
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    // Starting below zero lets the first colour win. On equal counts the strict comparison keeps
    // the colour with the lower value, because QMap iterates in key order.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    // Every colour counts, however few pixels have it, so thin letters are enough: black strokes
    // on a white ground give 255.
    int contrast = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        contrast = qMax(contrast, qAbs(luminance(it.key()) - luminance(ground)));
    return contrast;
}

} // namespace

// Qt Test runs the private slots in the order declared here, with init() and cleanup() around each
// test and around each data row. A slot ending in _data supplies the rows for the slot of the same
// name. languageProbe has to be a slot as well, so that it can be named on the command line.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startWithStoredLanguage_data();
    void startWithStoredLanguage();
    void firstStartFollowsTheSystemLanguage_data();
    void firstStartFollowsTheSystemLanguage();
    void languageProbe();
    void paletteSelectorShowsTheFilesPalette();
    void unknownPaletteShowsTheGreyScale();
    void failedOpenLeavesNothingOfThePreviousFile();
    void fileDialogsAreReadable_data();
    void fileDialogsAreReadable();
    void languageZeroKeepsFormTextsUntilSwitched();
    void openValuesUnitPaletteAndSave();
    void failedFileWarnsAndKeepsSavingDisabled();
    void unwritablePictureIsReported();
    void titleBarDragMovesByDisplacement();
    void languageSwitchKeepsSelectionsAndValues();
    void drawModeButtonsSelectOneIcon();

private:
    // Pass seen to learn what the dialog showed; with null the record is dropped.
    void openThroughDialog(Widget &w, const QString &path, FileDialogAnswer *seen = nullptr);
    // Holds the pictures and the settings file for the whole run. It is removed together with the
    // test object.
    QTemporaryDir dir;
    // Path of a valid picture, written once in initTestCase and then read by several tests, so no
    // test may change the file.
    QString sample;
};

void TestMainWindow::initTestCase()
{
    // A failed check in initTestCase keeps the tests from running, so none of them writes its
    // settings outside the temporary folder.
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path())); // "./parse.ini" lands here
    // A desktop of our own, so the dialogs' default folder exists.
    qputenv("HOME", dir.path().toUtf8());
    // On Linux the desktop's location is looked up in the user's configuration folder. Without
    // this variable that folder is found below HOME, which now points into the temporary folder.
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    // The file object closes at the end of the function, so the picture is complete on disk before
    // the first test opens it.
    sample = dir.filePath("sample.jpg");
    QFile f(sample);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SampleGenerator::generate(1, true));
}

void TestMainWindow::init()
{
    // Language and folders stored by the previous test or data row would otherwise decide how the
    // next window starts. If there is no file yet, remove() fails without harm.
    QFile::remove(QStringLiteral("./parse.ini"));
    // Without a stored language the window follows the system's; the tests
    // pretend an English one, except where they say otherwise.
    if (!qEnvironmentVariableIsSet("CALIDRA_LANGUAGE_PROBE"))
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs after the test's window has been destroyed. Waiting here keeps one test's workers from
// logging or delivering results during the next. After ten seconds it warns and goes on, so a
// stuck worker does not fail the test by itself.
void TestMainWindow::cleanup()
{
    // Workers of the window just closed finish on their own.
    if (!QTest::qWaitFor([] { return DetachedThreads::running() == 0; }, 10000))
        qWarning("a worker is still running");
    // The order matters: handling the queued events can bring new deleteLater() requests, and the
    // second call carries these out as well. Outside a running event loop they could otherwise
    // stay pending.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMainWindow::openThroughDialog(Widget &w, const QString &path, FileDialogAnswer *seen)
{
    // answerFileDialog writes through its pointer without checking it, so a record is needed even
    // when the caller wants none. This one outlives the click below, which returns after the
    // dialog has closed.
    FileDialogAnswer local;
    answerFileDialog(path, seen ? seen : &local);
    QTest::mouseClick(child<QPushButton>(w, "content_bar_open"), Qt::LeftButton);
}

void TestMainWindow::startWithStoredLanguage_data()
{
    // An invalid QVariant stands for nothing stored. The column storedAfter is what the settings
    // hold once the window has gone: an unusable value such as 7 or -1 is expected to be replaced
    // by 0 or 1.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<QString>("fusionLabel");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<QString>("openCaption");
    // Without a choice of its own the window takes the system's language,
    // shows it in the box and speaks it everywhere, dialogs included.
    QTest::newRow("none, English system")
        << QVariant() << "en_US" << 1 << " Fusion：" << 1 << "Open file";
    QTest::newRow("none, Chinese system")
        << QVariant() << "zh_CN" << 0 << "融合度：" << 0 << "打开文件";
    QTest::newRow("none, other system")
        << QVariant() << "de_DE" << 1 << " Fusion：" << 1 << "Open file";
    // The stored choice and the system's language disagree in this row and the next, so a window
    // that ignored the stored value would be noticed.
    QTest::newRow("0") << QVariant(0) << "en_US" << 0 << "融合度：" << 0 << "打开文件";
    QTest::newRow("1") << QVariant(1) << "zh_CN" << 1 << " Fusion：" << 1 << "Open file";
    // Numbers with no entry in the box count as no choice. zh_TW also shows that the language
    // decides here, not the country.
    QTest::newRow("7, Chinese system")
        << QVariant(7) << "zh_TW" << 0 << "融合度：" << 0 << "打开文件";
    QTest::newRow("7, English system")
        << QVariant(7) << "en_GB" << 1 << " Fusion：" << 1 << "Open file";
    QTest::newRow("-1, English system")
        << QVariant(-1) << "en_US" << 1 << " Fusion：" << 1 << "Open file";
    QTest::newRow("not a number") << QVariant("x") << "zh_CN" << 0 << "融合度：" << 0 << "打开文件";
}

void TestMainWindow::startWithStoredLanguage()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, system);
    QFETCH(int, comboIndex);
    QFETCH(QString, fusionLabel);
    QFETCH(int, storedAfter);
    QFETCH(QString, openCaption);
    if (stored.isValid())
        QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat)
            .setValue("/language/value", stored);
    // Must come before the window is created, as its texts are checked right after construction.
    // init() sets the English locale again before the next row.
    QLocale::setDefault(QLocale(system));
    {
        // The inner block destroys the window before the settings are read below, so values stored
        // on closing would be included.
        Widget w;
        QCOMPARE(w.windowTitle(), QString("IR Calidra"));
        QCOMPARE(w.size(), QSize(1280, 800));
        QCOMPARE(child<QComboBox>(w, "title_bar_language")->currentIndex(), comboIndex);
        QCOMPARE(text(w, "device_model_fuse_label"), fusionLabel);
        QCOMPARE(text(w, "title_bar_version"), QString("V 1.0.0.13"));
        QVERIFY(!child<QPushButton>(w, "content_bar_save")->isEnabled());
        QCOMPARE(child<QSlider>(w, "device_model_fuse_seekbar")->value(), 50);

        // The open dialog picks its caption from the stored value; cancelling changes nothing.
        FileDialogAnswer seen;
        openThroughDialog(w, QString(), &seen);
        // The record is already filled here, because the click inside openThroughDialog returns
        // after the dialog was cancelled.
        QCOMPARE(seen.caption, openCaption);
        // No folder has been stored, so the dialog is expected to start on the desktop, which
        // initTestCase created below the temporary HOME.
        QCOMPARE(
            seen.directory,
            QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).absolutePath());
        QVERIFY(text(w, "device_filename_value").isEmpty());
    }
    QCOMPARE(storedValue("/language/value").toInt(), storedAfter);
}

// The form's own Chinese texts differ from those a language switch sets, and this tells them
// apart. Starting with 0 leaves the form's wording; going to 1 and back to 0 gives the switch's
// wording, so the third set of texts is not the first again.
void TestMainWindow::languageZeroKeepsFormTextsUntilSwitched()
{
    // Stored before the window is built, since otherwise the English locale from init() would
    // select index 1.
    QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat).setValue("/language/value", 0);
    Widget w;
    auto *units = child<QComboBox>(w, "device_tempunit");
    auto *language = child<QComboBox>(w, "title_bar_language");
    QCOMPARE(units->itemText(2), QString("开氏温标(K)"));
    QCOMPARE(text(w, "device_filename_key"), QString("文件名："));
    language->setCurrentIndex(1);
    QCOMPARE(units->itemText(2), QString("Kelvin"));
    QCOMPARE(text(w, "device_filename_key"), QString("File name："));
    language->setCurrentIndex(0);
    QCOMPARE(text(w, "device_model_fuse_label"), QString("融合率："));
    QCOMPARE(units->itemText(2), QString("开氏度(K)"));
    QCOMPARE(text(w, "device_filename_key"), QString("文件名称："));
}

void TestMainWindow::openValuesUnitPaletteAndSave()
{
    // The file is parsed a second time, apart from the window. The expected texts come from this
    // result, so the test follows the sample generator without fixed numbers of its own.
    const ParseEntiy expected = ParseTools::parseFile(sample);
    QVERIFY(expected.isValid());
    // A reference into expected, which therefore has to stay alive to the end of the test.
    const IrFeat &feat = expected.info.feat;

    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    FileDialogAnswer seen;
    openThroughDialog(w, sample, &seen);
    QCOMPARE(text(w, "device_filename_value"), QString("sample.jpg"));

    auto *save = child<QPushButton>(w, "content_bar_save");
    // QTRY_VERIFY keeps the event loop running while it waits; a plain check right after opening
    // would come too early.
    QTRY_VERIFY(save->isEnabled());
    auto *canvas = child<DrawLabel>(w, "content_image");
    // The picture is waited for separately, because saving can be enabled before the rendered
    // picture has arrived.
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(text(w, "device_emissivity_value"), QString("0.95"));
    QCOMPARE(text(w, "device_time_value"), expected.info.captureTime);
    // Temperatures are stored as whole tenths, so 365 becomes 36.5. The second argument is the
    // index of the unit box: 0 is Celsius, 2 is Kelvin.
    QCOMPARE(text(w, "device_max_value"), formatTemperature(feat.maxPoint.temp / 10.0f, 0));
    QCOMPARE(text(w, "content_corlorlut_max_label"), text(w, "device_max_value"));
    QCOMPARE(text(w, "device_min_value"), formatTemperature(feat.minPoint.temp / 10.0f, 0));
    QCOMPARE(text(w, "content_corlorlut_min_label"), text(w, "device_min_value"));
    QCOMPARE(text(w, "device_spot_value"), formatTemperature(feat.spotPoint.temp / 10.0f, 0));
    // U+2103 is the single character for degrees Celsius, not a degree sign followed by a C.
    QVERIFY(text(w, "device_spot_value").endsWith(QChar(0x2103)));
    QCOMPARE(child<QSlider>(w, "device_model_fuse_seekbar")->value(), expected.info.fuseRate);
    QCOMPARE(child<QLabel>(w, "device_scene_label")->pixmap(Qt::ReturnByValue).size(),
             expected.thermalImage.size());
    const QImage paletteBar =
        child<QLabel>(w, "content_corlorlut_label")->pixmap(Qt::ReturnByValue).toImage();
    const char *bars[] = {":/res/ic_spectrum.png", ":/res/ic_iron.png", ":/res/ic_cool.png",
                          ":/res/ic_white.png", ":/res/ic_black.png"};
    // The expected bar is converted to the format of the one shown, so that only the pixels
    // decide.
    QCOMPARE(paletteBar, QImage(bars[expected.info.colorLut]).convertToFormat(paletteBar.format()));

    // Kelvin rewrites the five labels and the canvas unit.
    child<QComboBox>(w, "device_tempunit")->setCurrentIndex(2);
    QCOMPARE(canvas->getTempUnit(), 2);
    QCOMPARE(text(w, "device_max_value"), formatTemperature(feat.maxPoint.temp / 10.0f, 2));
    QCOMPARE(text(w, "content_corlorlut_min_label"),
             formatTemperature(feat.minPoint.temp / 10.0f, 2));
    QVERIFY(text(w, "device_spot_value").endsWith("K"));

    // Another palette: the bar follows and a new picture arrives.
    const QImage before = canvas->pixmap(Qt::ReturnByValue).toImage();
    // Adding 2 modulo 5 gives a valid palette that differs from the file's: 1 becomes 3, and 4
    // becomes 1.
    const int other = (expected.info.colorLut + 2) % 5;
    child<QComboBox>(w, "device_colorlut")->setCurrentIndex(other);
    QCOMPARE(child<QLabel>(w, "content_corlorlut_label")->pixmap(Qt::ReturnByValue).toImage(),
             QImage(bars[other]).convertToFormat(paletteBar.format()));
    // The bar changes at once, but the picture is rendered in the background, hence the check of
    // the bar above and the waiting here.
    QTRY_VERIFY(canvas->pixmap(Qt::ReturnByValue).toImage() != before);

    // Save through the dialog: proposed name, folder remembered, 1280 x 685 JPEG.
    const QString target = dir.filePath("saved.png"); // JPEG data whatever the suffix
    answerFileDialog(target, &seen);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(seen.caption, QString("Save picture"));
    const QString proposedName = QFileInfo(seen.proposed).fileName();
    // The time to the millisecond is part of the proposed name, so only its pattern can be
    // checked. It uses dashes where a time has colons, which some file systems do not allow in
    // names.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^IRC-T320-\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d-\\d{3}\\.jpg$"))
            .match(proposedName)
            .hasMatch(),
        qPrintable(proposedName));
    // Read straight after the click, so the file has to be complete when the click returns. The
    // format is taken from the content, which lets the .png suffix and the JPEG data differ.
    QImageReader reader(target);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(1280, 685));
    QCOMPARE(QFileInfo(target).size() > 0, true);

    // The next save proposes the folder chosen last.
    answerFileDialog(QString(), &seen);
    QTest::mouseClick(save, Qt::LeftButton);
    // Just the folders are compared, as the proposed name contains the current time.
    QCOMPARE(QFileInfo(seen.proposed).absolutePath(), QDir(dir.path()).absolutePath());
}

void TestMainWindow::failedFileWarnsAndKeepsSavingDisabled()
{
    const QString broken = dir.filePath("broken.jpg");
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Cutting the data after 20000 bytes leaves a file that starts like a good picture but lacks
    // its end.
    f.write(SampleGenerator::generate(2, true).left(20000));
    // Closing writes the buffered bytes out; the window opens the file by name and must find all
    // 20000 of them.
    f.close();

    Widget w;
    QString title, message;
    // Armed before opening, because the warning is modal and would otherwise wait for a click that
    // does not come. The two strings are filled when the box appears.
    answerMessageBox(QMessageBox::Ok, &title, &message);
    w.openPath(broken);
    QTRY_COMPARE(message, QString("Image file format not supported!"));
    QCOMPARE(title, QString("Warning"));
    QVERIFY(!child<QPushButton>(w, "content_bar_save")->isEnabled());
    QVERIFY(child<DrawLabel>(w, "content_image")->pixmap(Qt::ReturnByValue).isNull());
    // The name is shown even for a file that could not be used, so the user can see which one the
    // warning was about.
    QCOMPARE(text(w, "device_filename_value"), QString("broken.jpg"));
    // Controls stay inert before any usable file.
    child<QComboBox>(w, "device_colorlut")->setCurrentIndex(3);
    QCOMPARE(child<DrawLabel>(w, "content_image")->getTempUnit(), 0);
}

void TestMainWindow::unwritablePictureIsReported()
{
    Widget w;
    w.openPath(sample);
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    // A folder that is a file: nothing can be written below it.
    const QString blocker = dir.filePath("not-a-folder");
    // Opening for writing is enough to create the empty file that stands where a folder would be
    // needed.
    QFile b(blocker);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    const QString target = blocker + "/picture.jpg";

    FileDialogAnswer seen;
    QString title, message;
    // Two modal windows follow one another. The answer to the warning is armed from inside the
    // file dialog's callback, before the name is entered, so that it meets the message box and not
    // the file dialog.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        answerMessageBox(QMessageBox::Ok, &title, &message);
        typeFileName(dialog, target);
    });
    QTest::mouseClick(child<QPushButton>(w, "content_bar_save"), Qt::LeftButton);
    QTRY_VERIFY(!message.isEmpty());
    QCOMPARE(title, QString("Warning"));
    // The message shows the path with the platform's separators, so the expected path is converted
    // in the same way.
    QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
    QVERIFY(!QFile::exists(target));
}

void TestMainWindow::titleBarDragMovesByDisplacement()
{
    Widget w;
    w.move(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window manager may not place the window exactly at (100, 100), so the position it really
    // got is the reference.
    const QPoint start = w.pos();
    QWidget *bar = child<QWidget>(w, "title_bar_widget");
    const QPoint local(600, 30);
    // Sends the event directly to the bar, whatever child lies under the point. The local position
    // is worked out anew for each event, because the window moves during the drag and the same
    // global point then lies elsewhere in the bar.
    auto send = [bar](QEvent::Type type, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        QMouseEvent event(type, bar->mapFromGlobal(global), global, button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    // Kept in global coordinates and advanced by the steps below, so the window's own movement
    // does not feed back into the path of the mouse.
    QPoint g = bar->mapToGlobal(local);
    // Moves before a press, and right-button drags, do nothing.
    send(QEvent::MouseMove, g + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, g, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, g + QPoint(7, 7), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, g, Qt::RightButton, Qt::NoButton);
    QCOMPARE(w.pos(), start);

    send(QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
    // The steps add up to (10 + 12 + 8, -2 - 5 - 3) = (30, -10). Several uneven steps would reveal
    // a window that adds the whole distance again on each move.
    for (const QPoint step : {QPoint(10, -2), QPoint(12, -5), QPoint(8, -3)}) {
        g += step;
        send(QEvent::MouseMove, g, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, g, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w.pos(), start + QPoint(30, -10));
    // After the release a further move must leave the window where it is.
    send(QEvent::MouseMove, g + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    QCOMPARE(w.pos(), start + QPoint(30, -10));
}

void TestMainWindow::languageSwitchKeepsSelectionsAndValues()
{
    Widget w;
    w.openPath(sample);
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    auto *palette = child<QComboBox>(w, "device_colorlut");
    auto *unit = child<QComboBox>(w, "device_tempunit");
    // Palette 2 and unit 1 differ from the sample's palette 1 and the starting unit 0, so a fall
    // back to either would be noticed.
    palette->setCurrentIndex(2);
    unit->setCurrentIndex(1);
    // Taken after the unit was changed, so the text to be kept is the one in Fahrenheit.
    const QString max = text(w, "device_max_value");
    const QString time = text(w, "device_time_value");
    child<QComboBox>(w, "title_bar_language")->setCurrentIndex(1);
    QCOMPARE(palette->currentIndex(), 2);
    QCOMPARE(palette->currentText(), QString("COOL"));
    QCOMPARE(unit->currentIndex(), 1);
    QCOMPARE(unit->currentText(), QString("Fahrenheit"));
    QCOMPARE(text(w, "device_max_value"), max);
    QCOMPARE(text(w, "device_time_value"), time);
    QCOMPARE(text(w, "device_max_key"), QString("Maximum："));
    QCOMPARE(child<QPushButton>(w, "content_bar_open")->text(), QString("Open file"));
}

void TestMainWindow::drawModeButtonsSelectOneIcon()
{
    Widget w;
    auto *canvas = child<DrawLabel>(w, "content_image");
    QCOMPARE(int(canvas->drawMode()), 3);
    // The mode numbers do not follow the order of the buttons. Point, the starting mode, comes
    // last, so each click in the loop really changes the mode.
    const struct
    {
        const char *button;
        int mode;
    } buttons[] = {{"draw_mode_line", 0},
                   {"draw_mode_rect", 1},
                   {"draw_mode_oval", 2},
                   {"draw_mode_irregular", 4},
                   {"draw_mode_point", 3}};
    for (const auto &b : buttons) {
        QTest::mouseClick(child<QPushButton>(w, b.button), Qt::LeftButton);
        QCOMPARE(int(canvas->drawMode()), b.mode);
        // Looks at all five buttons after each click: the one chosen before must have gone back to
        // its normal icon.
        for (const auto &other : buttons) {
            // Drops the ten characters of "draw_mode_", so "draw_mode_oval" leads to
            // ic_oval_select.png or ic_oval_normal.png.
            const QString name = QString::fromLatin1(other.button).mid(10);
            const QString variant = other.mode == b.mode ? "select" : "normal";
            const QImage expected =
                QPixmap(QStringLiteral(":/res/ic_%1_%2.png").arg(name, variant)).toImage();
            // QIcon does not enlarge a pixmap, so an icon of up to 64 x 64 pixels comes back
            // unscaled and can be compared pixel by pixel.
            const QImage shown =
                child<QPushButton>(w, other.button)->icon().pixmap(64, 64).toImage();
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                     expected.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// A first start in a process of its own whose only language setting is LANG,
// as a user's session would have it; the locale need not be installed.
void TestMainWindow::firstStartFollowsTheSystemLanguage_data()
{
    QTest::addColumn<QString>("lang");
    // The fields follow the order in which languageProbe prints them: selector index and text,
    // fusion label, caption of the open dialog, tooltip of the point button and the value stored.
    QTest::addColumn<QString>("expected");
    QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                           << "index 0|中文|融合度：|打开文件|点 (1)|stored 0";
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "index 1|English| Fusion：|Open file|Point (1)|stored 1";
}

void TestMainWindow::firstStartFollowsTheSystemLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG where they are set, so the developer's own session
    // would decide the outcome if they were passed on.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LC_CTYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert("LANG", lang);
    // Has two effects in the child: init() leaves the system's locale alone, and languageProbe
    // runs instead of being skipped.
    env.insert("CALIDRA_LANGUAGE_PROBE", "1");
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(home.path());
    // Qt Test takes the argument as the name of the one test to run. initTestCase, init and
    // cleanup still run around it in the child.
    probe.start(QCoreApplication::applicationFilePath(), {"languageProbe"});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    // A Qt Test program exits with the number of failed tests, so 0 means that the probe passed.
    QCOMPARE(probe.exitCode(), 0);
    // The dot does not match a line break, so the capture ends with the probe's own line. The
    // search skips what the test framework prints before it.
    const QRegularExpression line(QStringLiteral("PROBE (.*)\n"));
    const QRegularExpressionMatch match = line.match(output);
    QVERIFY2(match.hasMatch(), qPrintable(output));
    QCOMPARE(match.captured(1), expected);
}

// Runs only inside firstStartFollowsTheSystemLanguage's own process.
void TestMainWindow::languageProbe()
{
    if (!qEnvironmentVariableIsSet("CALIDRA_LANGUAGE_PROBE"))
        QSKIP("run by firstStartFollowsTheSystemLanguage in a process of its own");
    QVERIFY(QDir::setCurrent(QProcessEnvironment::systemEnvironment().value("PWD", ".")));
    QFile::remove(QStringLiteral("./parse.ini"));
    QString caption;
    {
        Widget w;
        FileDialogAnswer seen;
        openThroughDialog(w, QString(), &seen);
        caption = seen.caption;
        auto *language = child<QComboBox>(w, "title_bar_language");
        const QStringList parts = {
            QStringLiteral("index %1").arg(language->currentIndex()),
            language->currentText(),
            text(w, "device_model_fuse_label"),
            caption,
            child<QPushButton>(w, "draw_mode_point")->toolTip(),
        };
        // The setting is read while the window still exists, so the number shows what was stored
        // during start-up.
        std::printf("PROBE %s|stored %d\n", qPrintable(parts.join('|')),
                    storedValue("/language/value").toInt());
    }
    // Output to a pipe is buffered, so it is pushed out here and does not depend on how the
    // process ends.
    std::fflush(stdout);
}

// The selector shows the file's palette, and the file is rendered once.
void TestMainWindow::paletteSelectorShowsTheFilesPalette()
{
    // IRON, fusion rate 60: both differ from what the window starts with.
    const QString iron = canvastest::writeFile(dir.path(), QStringLiteral("iron.jpg"),
                                               canvastest::radiometricFile(6, 5, warm, true));
    // Confirms that the generated file really has the values this test relies on, before the
    // window is involved.
    const ParseEntiy expected = ParseTools::parseFile(iron);
    QCOMPARE(expected.info.colorLut, 1);
    QCOMPARE(expected.info.fuseRate, 60);

    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *palette = child<QComboBox>(w, "device_colorlut");
    auto *canvas = child<DrawLabel>(w, "content_image");
    // Started after the window is up, so that rendersIn() counts from the opening of the file.
    LogCapture log;
    w.openPath(iron);
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    QCOMPARE(palette->currentIndex(), 1);
    QCOMPARE(child<QSlider>(w, "device_model_fuse_seekbar")->value(), 60);
    QCOMPARE(paletteBarShown(w), paletteBar(1));
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    // A surplus render cannot be polled for. The pause gives one the time to show up before the
    // count is compared with exactly 1.
    QTest::qWait(100);
    QCOMPARE(rendersIn(log), 1);

    // The same for the shipped-like sample, IRON at the slider's own rate.
    w.openPath(sample);
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    QCOMPARE(palette->currentText(),
             palette->itemText(ParseTools::parseFile(sample).info.colorLut));

    // Choosing another palette afterwards renders it.
    QTRY_COMPARE(rendersIn(log), 2);
    // The wait for 2 above makes sure that the sample's own render is finished, so the third can
    // only come from this choice.
    palette->setCurrentIndex(3);
    QTRY_COMPARE(rendersIn(log), 3);
    QCOMPARE(paletteBarShown(w), paletteBar(3));
}

// A palette number no selector entry has: the selector shows none, and the bar
// shows the grey scale the picture is rendered with.
void TestMainWindow::unknownPaletteShowsTheGreyScale()
{
    QByteArray bytes = canvastest::radiometricFile(6, 5, warm, true);
    const QByteArray seven = canvastest::i32(7);
    // The palette number takes up four bytes starting twelve before the end of the generated file,
    // which the parsing below confirms. Replacing four bytes by four keeps the length and the
    // position of everything else.
    bytes.replace(bytes.size() - 12, 4, seven);
    const QString odd = canvastest::writeFile(dir.path(), QStringLiteral("odd.jpg"), bytes);
    QCOMPARE(ParseTools::parseFile(odd).info.colorLut, 7);

    Widget w;
    w.openPath(odd);
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    // -1 is QComboBox's index for no selection.
    QCOMPARE(child<QComboBox>(w, "device_colorlut")->currentIndex(), -1);
    // Palette 3, the white one, is the grey scale meant here.
    QCOMPARE(paletteBarShown(w), paletteBar(3));
}

// After a failed open the panel pairs the failed file's name with nothing of
// the previous file, and the controls cannot bring its picture back.
void TestMainWindow::failedOpenLeavesNothingOfThePreviousFile()
{
    const QString broken = dir.filePath("cut.jpg");
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SampleGenerator::generate(3, true).left(20000));
    f.close();

    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *canvas = child<DrawLabel>(w, "content_image");
    auto *thumbnail = child<QLabel>(w, "device_scene_label");
    w.openPath(sample);
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!thumbnail->pixmap(Qt::ReturnByValue).isNull());
    // The sample's bar is palette 1 and the starting bar is palette 0, so the reset after the
    // failure is a visible change.
    QCOMPARE(paletteBarShown(w), paletteBar(1));
    const QImage startBar = paletteBar(0);

    LogCapture log;
    QString title, message;
    answerMessageBox(QMessageBox::Ok, &title, &message);
    w.openPath(broken);
    QTRY_VERIFY(!message.isEmpty());
    QCOMPARE(text(w, "device_filename_value"), QString("cut.jpg"));
    // The name goes into the failure message, as a loop over seven labels would not tell which one
    // kept its text.
    for (const char *value :
         {"device_emissivity_value", "device_time_value", "device_max_value", "device_min_value",
          "device_spot_value", "content_corlorlut_max_label", "content_corlorlut_min_label"})
        QVERIFY2(text(w, value).isEmpty(), value);
    QVERIFY(thumbnail->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(paletteBarShown(w), startBar); // as at start, beside the empty selector's first entry
    QVERIFY(canvas->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!child<QPushButton>(w, "content_bar_save")->isEnabled());

    // Both controls are set to values that would ask for a new picture if a file were loaded.
    child<QSlider>(w, "device_model_fuse_seekbar")->setValue(20);
    child<QComboBox>(w, "device_colorlut")->setCurrentIndex(4);
    // Nothing is expected to happen, and that cannot be polled for, so a fixed time is allowed for
    // an unwanted render to appear.
    QTest::qWait(200);
    QCOMPARE(rendersIn(log), 0);
    QVERIFY(canvas->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(paletteBarShown(w), startBar);
}

void TestMainWindow::fileDialogsAreReadable_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("open, Chinese") << false << 0 << "打开文件";
    QTest::newRow("open, English") << false << 1 << "Open file";
    // The caption of the save dialog is the same in both languages, unlike that of the open
    // dialog.
    QTest::newRow("save, Chinese") << true << 0 << "Save picture";
    QTest::newRow("save, English") << true << 1 << "Save picture";
}

// The file dialogs keep the ordinary look instead of the window's black: the
// names in the file list stand out from their ground. The open dialog lists
// JPEGs whatever the letter case of their ending.
void TestMainWindow::fileDialogsAreReadable()
{
    QFETCH(bool, save);
    QFETCH(int, language);
    QFETCH(QString, caption);
    QTemporaryDir folder;
    // One byte of content is enough, as the dialogs choose by file name. notes.txt is there to be
    // left out.
    for (const char *name : {"lower.jpg", "UPPER.JPG", "mixed.Jpeg", "notes.txt"})
        canvastest::writeFile(folder.path(), QString::fromLatin1(name), QByteArray("x"));
    store("/language/value", language);
    // The open and the save dialog remember their folders under different keys; both are pointed
    // at the files just written.
    store("/folder/value", folder.path());
    store("/save/value", folder.path());

    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (save) {
        // The save button stays disabled until a file has been loaded, so the save rows need one
        // first.
        w.openPath(sample);
        QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    }
    QString seenCaption;
    QStringList listed;
    // Stays at -1 when the callback gives up early, which the check for more than 100 below then
    // reports.
    int contrast = -1;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        // Whatever is seen, the dialog is closed, so a failure cannot hang.
        struct Close
        {
            QFileDialog *dialog;
            ~Close() { dialog->reject(); }
        } close{dialog};
        seenCaption = dialog->windowTitle();
        QAbstractItemView *view = nullptr;
        // A file dialog owns both a list and a detail view but shows one of them at a time; the
        // visible one is what the user reads.
        for (const char *name : {"listView", "treeView"}) {
            auto *v = dialog->findChild<QAbstractItemView *>(QString::fromLatin1(name));
            if (v && v->isVisible())
                view = v;
        }
        if (!view)
            return;
        const int expectedRows = save ? 2 : 3; // the save dialog lists *.jpg only
        // The file system model fills its rows in the background, so the wait has to happen here,
        // with the dialog still open. Using >= lets surplus rows through to the exact comparison
        // of names at the end.
        if (!QTest::qWaitFor(
                [&] { return view->model()->rowCount(view->rootIndex()) >= expectedRows; }, 5000))
            return;
        // The model covers the whole file system, so rows are counted and read below the view's
        // root, the folder shown. Column 0 is the name.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
        // The viewport is grabbed, not the view, because visualRect() gives viewport coordinates.
        // Without alpha, pixels of the same colour are counted together.
        const QImage grab =
            view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The name, right of the icon.
        const int icon = view->iconSize().isValid()
                             ? view->iconSize().width()
                             : view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        QRect textArea = view->visualRect(first);
        // Moves past the icon and a margin, so its colours do not pass for readable text: a 16
        // pixel icon shifts the left edge by 28.
        textArea.setLeft(textArea.left() + icon + 12);
        contrast = contrastIn(grab, textArea.intersected(grab.rect()));
    });
    QTest::mouseClick(child<QPushButton>(w, save ? "content_bar_save" : "content_bar_open"),
                      Qt::LeftButton);
    QTRY_VERIFY(!seenCaption.isEmpty());
    QCOMPARE(seenCaption, caption);
    QVERIFY2(contrast > 100, qPrintable(QString::number(contrast)));
    // Sorting makes the result independent of the dialog's order. It compares character codes, so
    // capitals come before small letters.
    listed.sort();
    if (save)
        QCOMPARE(listed, (QStringList{"UPPER.JPG", "lower.jpg"}));
    else
        QCOMPARE(listed, (QStringList{"UPPER.JPG", "lower.jpg", "mixed.Jpeg"}));
}

// Creates a QApplication, which widgets need. The class is defined in a .cpp file, so its
// generated moc code has to be included below.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
