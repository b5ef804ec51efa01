// What every desktop program gives: shortcuts, tool tips, visible keyboard
// focus, files dropped on the window, a busy cursor while reading, a long file
// name elided, the camera's picture fitted to its place.

#include "canvasfixture.h"
#include "detachedthreads.h"
#include "drawlabel.h"
#include "samplegenerator.h"
#include "widget.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Searches the whole tree below w by object name, so the names in the tests have to match the
// object names the window gives its widgets. The type must fit too: a widget of another class
// under that name is not found, and the assertion then stops a debug build.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(c);
    return c;
}

// The caption of the next modal dialog, which is then closed.
void closeNextDialog(QString *caption)
{
    // The timer has to be started before the dialog opens, because a modal dialog runs its own
    // event loop and only returns once it is closed; the ticks arrive inside that loop. The
    // caption is written later through the pointer, so the caller's string must outlive the
    // polling.
    auto *poll = new QTimer;
    auto *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, caption] {
        QWidget *modal = QApplication::activeModalWidget();
        // With a tick each 10 ms this waits about 3 seconds. On the 300th tick without a dialog
        // the polling gives up and leaves the caption as it was, so the caller's comparison
        // decides.
        if (!modal && ++*tries < 300)
            return;
        poll->stop();
        // This runs inside the timer's own signal, so the timer may only be deleted later, while
        // the counter can go at once.
        poll->deleteLater();
        delete tries;
        if (modal) {
            *caption = modal->windowTitle();
            // Rejecting ends the dialog's event loop, which lets the call that opened it return to
            // the test.
            static_cast<QDialog *>(modal)->reject();
        }
    });
    poll->start(10);
}

// A usable file whose camera picture has the given size.
QByteArray withCameraPicture(const QSize &size)
{
    QByteArray file = canvastest::radiometricFile(
        6, 5, [](int x, int y) { return 200 + x + y; }, true);
    // FF D9 is the JPEG end-of-image marker. The 2 steps past its two bytes, so that everything
    // after the first picture can be kept and put behind a picture of the wanted size.
    const int end = file.indexOf("\xFF\xD9") + 2;
    return canvastest::jpegBytes(size, Qt::darkYellow) + file.mid(end);
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around every test function and around
// every row of its _data function. The directory and the sample file are therefore shared by all
// tests, while the settings are written afresh for each.
class TestDesktopHabits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolShortcuts_data();
    void toolShortcuts();
    void undoClearAndEscape();
    void openAndSaveShortcuts();
    void toolTipsNameTheShortcuts_data();
    void toolTipsNameTheShortcuts();
    void keyboardFocusIsVisible();
    void droppedFileOpens();
    void busyWhileReading();
    void longFileNameIsElided();
    void cameraPictureFitsItsPlace_data();
    void cameraPictureFitsItsPlace();

private:
    void showAndLoad(Widget &w);
    QTemporaryDir dir;
    QString sample;
};

void TestDesktopHabits::initTestCase()
{
    QVERIFY(dir.isValid());
    // The settings are addressed as ./parse.ini, so the working directory has to be the temporary
    // one before any test writes or reads them.
    QVERIFY(QDir::setCurrent(dir.path()));
    // On Unix the standard locations derive from HOME, so the desktop folder created next lies
    // inside the temporary directory and not in the user's own.
    qputenv("HOME", dir.path().toUtf8());
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    sample = canvastest::writeFile(dir.path(), QStringLiteral("sample.jpg"),
                                   SampleGenerator::generate(1, true));
}

void TestDesktopHabits::init()
{
    QFile::remove(QStringLiteral("./parse.ini"));
    // Value 1 selects English, which the captions compared in the tests rely on. The temporary
    // QSettings object writes the file when it is destroyed at the end of this statement, before a
    // test builds its Widget.
    QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("/language/value"), 1);
}

void TestDesktopHabits::cleanup()
{
    // Workers can outlive the window that started them, so each test waits up to 10 seconds for
    // them here and does not hand them on to the next one.
    if (!QTest::qWaitFor([] { return DetachedThreads::running() == 0; }, 10000))
        qWarning("a worker is still running");
    QCoreApplication::processEvents();
    // Without a running event loop, processEvents leaves deleteLater requests pending; they have
    // to be sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDesktopHabits::showAndLoad(Widget &w)
{
    w.show();
    // Key shortcuts only work in the active window, hence the activation and the wait for it
    // before any key is sent.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.openPath(sample);
    auto *canvas = child<DrawLabel>(w, "content_image");
    // The file is read in the background, so the helper returns only once the canvas has a picture
    // and can be drawn on.
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
}

void TestDesktopHabits::toolShortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    // In tool-bar order.
    QTest::newRow("1 point") << int(Qt::Key_1) << int(DrawMode::Point) << "draw_mode_point";
    QTest::newRow("2 line") << int(Qt::Key_2) << int(DrawMode::Line) << "draw_mode_line";
    QTest::newRow("3 rectangle") << int(Qt::Key_3) << int(DrawMode::Rect) << "draw_mode_rect";
    QTest::newRow("4 oval") << int(Qt::Key_4) << int(DrawMode::Oval) << "draw_mode_oval";
    QTest::newRow("5 free shape") << int(Qt::Key_5) << int(DrawMode::Irregular)
                                  << "draw_mode_irregular";
}

void TestDesktopHabits::toolShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, mode);
    QFETCH(QString, button);
    Widget w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *canvas = child<DrawLabel>(w, "content_image");
    // Starts from a mode other than the expected one, so that the key must really change it: the
    // line row starts from Oval, the others from Line.
    canvas->setDrawMode(mode == int(DrawMode::Line) ? DrawMode::Oval : DrawMode::Line);
    QTest::keyClick(&w, Qt::Key(key));
    QCOMPARE(int(canvas->drawMode()), mode);
    // The button shows it as chosen, as after a click.
    const QImage shown =
        child<QPushButton>(w, button.toLatin1().constData())->icon().pixmap(64, 64).toImage();
    // Dropping the 10 characters of "draw_mode_" gives the resource name: "draw_mode_point"
    // becomes ":/res/ic_point_select.png". Both images are brought to one format because images of
    // different formats never compare equal.
    const QImage selected = QImage(QStringLiteral(":/res/ic_%1_select.png").arg(button.mid(10)))
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), selected);
}

void TestDesktopHabits::undoClearAndEscape()
{
    Widget w;
    showAndLoad(w);
    auto *canvas = child<DrawLabel>(w, "content_image");
    canvas->setDrawMode(DrawMode::Line);
    for (int y : {20, 60, 100})
        canvastest::drag(canvas, {QPoint(20, y), QPoint(200, y)});
    QCOMPARE(canvas->drawnShapes().size(), 3);

    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(canvas->drawnShapes().size(), 2);
    QTest::keyClick(&w, Qt::Key_Delete);
    QVERIFY(canvas->drawnShapes().isEmpty());

    // Escape while dragging drops the shape; the rest of that drag draws nothing.
    for (const DrawMode mode : {DrawMode::Rect, DrawMode::Irregular}) {
        canvas->setDrawMode(mode);
        canvastest::mouse(canvas, QEvent::MouseButtonPress, QPoint(30, 30));
        canvastest::mouse(canvas, QEvent::MouseMove, QPoint(150, 120));
        // The unfinished shape may be held in either place depending on the mode, so one filled is
        // enough here; after Escape both have to be empty.
        QVERIFY(!canvas->previewShape().isEmpty() || !canvas->polygonShape().isEmpty());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(canvas->previewShape().isEmpty());
        QVERIFY(canvas->polygonShape().isEmpty());
        // The button has not been released yet, so this move and the release below still belong to
        // the cancelled drag and must not revive it.
        canvastest::mouse(canvas, QEvent::MouseMove, QPoint(200, 160));
        QVERIFY(canvas->previewShape().isEmpty());
        QVERIFY(canvas->polygonShape().isEmpty());
        canvastest::mouse(canvas, QEvent::MouseButtonRelease, QPoint(200, 160));
        QVERIFY(canvas->drawnShapes().isEmpty());
    }
    // The next drag draws again.
    canvastest::drag(canvas, {QPoint(30, 30), QPoint(150, 120)});
    // The mode is still Irregular from the last round of the loop, and exactly one shape is
    // expected because the cancelled drags left none.
    QCOMPARE(canvas->drawnShapes().size(), 1);
}

void TestDesktopHabits::openAndSaveShortcuts()
{
    Widget w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString caption;
    closeNextDialog(&caption);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    // Can be compared directly after the key press, because that call returns only when the dialog
    // has been closed.
    QCOMPARE(caption, QString("Open file"));

    // Nothing to save yet: no dialog.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(200);
    QVERIFY(!QApplication::activeModalWidget());

    w.openPath(sample);
    // An enabled save button is the sign that the file has been read.
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The caption still holds "Open file" from the first dialog, so if no dialog appears the
    // comparison below fails.
    closeNextDialog(&caption);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(caption, QString("Save picture"));
}

void TestDesktopHabits::toolTipsNameTheShortcuts_data()
{
    // The number serves both as the value in the settings file and as the index in the language
    // box: 0 is Chinese, 1 is English.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("tips"); // in the order of the buttons below
    QTest::newRow("English") << 1
                             << QStringList{"Point (1)",          "Line (2)",       "Rectangle (3)",
                                            "Oval (4)",           "Free shape (5)", "Undo (Ctrl+Z)",
                                            "Clear all (Del)",    "Minimize",       "Close",
                                            "Open file (Ctrl+O)", "Save (Ctrl+S)"};
    QTest::newRow("Chinese") << 0 << QStringList{"点 (1)",       "线 (2)",
                                                 "矩形 (3)",     "圆 (4)",
                                                 "不规则 (5)",   "回撤 (Ctrl+Z)",
                                                 "清空 (Del)",   "最小化",
                                                 "关闭",         "打开文件 (Ctrl+O)",
                                                 "保存 (Ctrl+S)"};
}

void TestDesktopHabits::toolTipsNameTheShortcuts()
{
    QFETCH(int, language);
    QFETCH(QStringList, tips);
    // Matched with the tips by position, so a button added or moved here needs the same change in
    // both language rows.
    const char *buttons[] = {"draw_mode_point",  "draw_mode_line",      "draw_mode_rect",
                             "draw_mode_oval",   "draw_mode_irregular", "pushButton",
                             "pushButton_2",     "title_bar_hide",      "title_bar_close",
                             "content_bar_open", "content_bar_save"};
    // At start in that language, and after switching to it from the other.
    QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("/language/value"), language);
    for (const bool switched : {false, true}) {
        Widget w;
        if (switched) {
            auto *box = child<QComboBox>(w, "title_bar_language");
            // Setting an index the box already has emits no change signal, so it goes to the other
            // language first: for English 1, 0, 1 and for Chinese 0, 1, 0.
            box->setCurrentIndex(1 - language);
            box->setCurrentIndex(language);
        }
        for (int i = 0; i < tips.size(); ++i)
            QCOMPARE(child<QPushButton>(w, buttons[i])->toolTip(), tips.at(i));
    }
}

// Tab shows where the keyboard is; a click does not leave a frame behind.
void TestDesktopHabits::keyboardFocusIsVisible()
{
    Widget w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const char *name : {"content_bar_open", "draw_mode_point", "draw_mode_irregular",
                             "pushButton", "pushButton_2", "title_bar_close"}) {
        auto *button = child<QPushButton>(w, name);
        // TabFocus leaves out focus by mouse, which is why a click leaves no frame.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        // Takes the focus off the button so that the first grab shows it plain; the second grab
        // must differ from it.
        w.setFocus();
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QVERIFY2(button->grab().toImage() != plain, name);
    }
}

void TestDesktopHabits::droppedFileOpens()
{
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint at(450, 400);

    QMimeData web;
    // A web address is not a local file, so the drag has to be refused on entering.
    web.setUrls({QUrl(QStringLiteral("https://example.invalid/shot.jpg"))});
    QDragEnterEvent refused(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &refused);
    QVERIFY(!refused.isAccepted());

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(sample)});
    QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    QVERIFY(drop.isAccepted());
    // The name is checked without waiting, since it is set while the drop is handled; the save
    // button and the picture follow when the read is done, so those are waited for.
    QCOMPARE(child<QLabel>(w, "device_filename_value")->text(), QString("sample.jpg"));
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    QTRY_VERIFY(!child<DrawLabel>(w, "content_image")->pixmap(Qt::ReturnByValue).isNull());
}

void TestDesktopHabits::busyWhileReading()
{
    Widget w;
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
    w.openPath(sample);
    // No event loop runs between opening and this check, so a result queued by the worker cannot
    // have been handled yet.
    QCOMPARE(w.cursor().shape(), Qt::BusyCursor);
    QTRY_VERIFY(child<QPushButton>(w, "content_bar_save")->isEnabled());
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);

    // A file that cannot be read ends the busy cursor too.
    const QString broken =
        canvastest::writeFile(dir.path(), QStringLiteral("broken.jpg"), QByteArray("no"));
    QString warning;
    // Armed before opening because the failed read is reported in a modal dialog, which would
    // otherwise stay open and hold up the waiting below.
    closeNextDialog(&warning);
    w.openPath(broken);
    QCOMPARE(w.cursor().shape(), Qt::BusyCursor);
    QTRY_COMPARE(w.cursor().shape(), Qt::ArrowCursor);
    QTRY_VERIFY(!warning.isEmpty());
}

void TestDesktopHabits::longFileNameIsElided()
{
    const QString name = QStringLiteral("site-survey-boiler-room-north-wall-2024-06-11-0931.jpg");
    const QString path = canvastest::writeFile(dir.path(), name, SampleGenerator::generate(2));
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.openPath(path);
    auto *label = child<QLabel>(w, "device_filename_value");
    const QString shown = label->text();
    // U+2026 is the ellipsis character. Together with the next two checks it shows that the middle
    // is cut out, while the start and the end with its number and extension stay readable.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith(QStringLiteral("site-")));
    QVERIFY(shown.endsWith(QStringLiteral("0931.jpg")));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(path));

    // A short name stays whole.
    w.openPath(sample);
    // The label changes as soon as a file is opened, even though the read of the previous one may
    // still be running.
    QCOMPARE(label->text(), QString("sample.jpg"));
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(sample));
}

void TestDesktopHabits::cameraPictureFitsItsPlace_data()
{
    QTest::addColumn<QSize>("picture"); // before the reader crops 13 rows top and bottom
    // After cropping, the rows are 120 x 900, 1200 x 300, 2400 x 2400 and 64 x 64: one bound by
    // height, one by width, one too large both ways and one meant to fit unscaled.
    QTest::newRow("tall") << QSize(120, 926);
    QTest::newRow("wide") << QSize(1200, 326);
    QTest::newRow("large") << QSize(2400, 2426);
    QTest::newRow("small, kept as it is") << QSize(64, 90);
}

void TestDesktopHabits::cameraPictureFitsItsPlace()
{
    QFETCH(QSize, picture);
    const QString path =
        canvastest::writeFile(dir.path(), QStringLiteral("camera.jpg"), withCameraPicture(picture));
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.openPath(path);
    auto *thumbnail = child<QLabel>(w, "device_scene_label");
    QTRY_VERIFY(!thumbnail->pixmap(Qt::ReturnByValue).isNull());
    const QSize place = thumbnail->contentsRect().size();
    // 13 rows at the top and 13 at the bottom make the 26.
    const QSize cropped(picture.width(), picture.height() - 26);
    const QSize shown = thumbnail->pixmap(Qt::ReturnByValue).size();
    if (cropped.width() <= place.width() && cropped.height() <= place.height()) {
        QCOMPARE(shown, cropped);
    } else {
        // The picture is shrunk in proportion until both sides fit. In a place of 200 x 150, for
        // example, 120 x 900 would become 20 x 150.
        QCOMPARE(shown, cropped.scaled(place, Qt::KeepAspectRatio));
    }
    QVERIFY(shown.width() <= place.width() && shown.height() <= place.height());
}

// Creates the QApplication that the widgets need and runs the tests. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDesktopHabits)
#include "tst_desktophabits.moc"
