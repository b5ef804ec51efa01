#include "drawlabel.h"
#include "formattemperature.h"
#include "parsetools.h"
#include "samplegenerator.h"
#include "widget.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Runs action on the next modal dialog once it is up, as a user would answer it.
void whenModal(const std::function<void(QWidget *)> &action)
{
    auto *poll = new QTimer;
    auto *tries = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 3000)
            return;
        poll->stop();
        poll->deleteLater();
        delete tries;
        if (modal)
            action(modal);
    });
    poll->start(10);
}

// Types the path into the name field and presses Open or Save. selectFile()
// leaves a focused name field untouched, so typing is what a user does.
void typeFileName(QFileDialog *dialog, const QString &path)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
    static_cast<QDialog *>(dialog)->accept();
}

struct FileDialogAnswer
{
    QString caption;
    QString directory;
    QString proposed;
};

// Answers the next file dialog with path (or cancels when path is empty).
void answerFileDialog(const QString &path, FileDialogAnswer *seen)
{
    whenModal([path, seen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        seen->caption = dialog->windowTitle();
        seen->directory = dialog->directory().absolutePath();
        seen->proposed = dialog->selectedFiles().value(0);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        typeFileName(dialog, path);
    });
}

// Closes the next message box and reports its title and text.
void answerMessageBox(QString *title, QString *text)
{
    whenModal([title, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        *title = box->windowTitle();
        *text = box->text();
        box->accept();
    });
}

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

QVariant storedValue(const QString &key)
{
    return QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat).value(key);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startWithStoredLanguage_data();
    void startWithStoredLanguage();
    void languageZeroKeepsFormTextsUntilSwitched();
    void openValuesUnitPaletteAndSave();
    void failedFileWarnsAndKeepsSavingDisabled();
    void unwritablePictureIsReported();
    void titleBarDragMovesByDisplacement();
    void languageSwitchKeepsSelectionsAndValues();
    void drawModeButtonsSelectOneIcon();

private:
    void openThroughDialog(Widget &w, const QString &path, FileDialogAnswer *seen = nullptr);
    QTemporaryDir dir;
    QString sample;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path())); // "./parse.ini" lands here
    // A desktop of our own, so the dialogs' default folder exists.
    qputenv("HOME", dir.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    sample = dir.filePath("sample.jpg");
    QFile f(sample);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SampleGenerator::generate(1, true));
}

void TestMainWindow::init()
{
    QFile::remove(QStringLiteral("./parse.ini"));
}

void TestMainWindow::openThroughDialog(Widget &w, const QString &path, FileDialogAnswer *seen)
{
    FileDialogAnswer local;
    answerFileDialog(path, seen ? seen : &local);
    QTest::mouseClick(child<QPushButton>(w, "content_bar_open"), Qt::LeftButton);
}

void TestMainWindow::startWithStoredLanguage_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<QString>("fusionLabel");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<QString>("openCaption");
    QTest::newRow("none") << QVariant() << -1 << "融合率：" << -1 << "Open file";
    QTest::newRow("0") << QVariant(0) << 0 << "融合度：" << 0 << "打开文件";
    QTest::newRow("1") << QVariant(1) << 1 << " Fusion：" << 1 << "Open file";
    QTest::newRow("7") << QVariant(7) << -1 << "融合率：" << -1 << "Open file";
}

void TestMainWindow::startWithStoredLanguage()
{
    QFETCH(QVariant, stored);
    QFETCH(int, comboIndex);
    QFETCH(QString, fusionLabel);
    QFETCH(int, storedAfter);
    QFETCH(QString, openCaption);
    if (stored.isValid())
        QSettings(QStringLiteral("./parse.ini"), QSettings::IniFormat)
            .setValue("/language/value", stored);
    {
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
        QCOMPARE(seen.caption, openCaption);
        QCOMPARE(
            seen.directory,
            QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).absolutePath());
        QVERIFY(text(w, "device_filename_value").isEmpty());
    }
    QCOMPARE(storedValue("/language/value").toInt(), storedAfter);
}

void TestMainWindow::languageZeroKeepsFormTextsUntilSwitched()
{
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
    const ParseEntiy expected = ParseTools::parseFile(sample);
    QVERIFY(expected.isValid());
    const IrFeat &feat = expected.info.feat;

    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    FileDialogAnswer seen;
    openThroughDialog(w, sample, &seen);
    QCOMPARE(text(w, "device_filename_value"), QString("sample.jpg"));

    auto *save = child<QPushButton>(w, "content_bar_save");
    QTRY_VERIFY(save->isEnabled());
    auto *canvas = child<DrawLabel>(w, "content_image");
    QTRY_VERIFY(!canvas->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(text(w, "device_emissivity_value"), QString("0.95"));
    QCOMPARE(text(w, "device_time_value"), expected.info.captureTime);
    QCOMPARE(text(w, "device_max_value"), formatTemperature(feat.maxPoint.temp / 10.0f, 0));
    QCOMPARE(text(w, "content_corlorlut_max_label"), text(w, "device_max_value"));
    QCOMPARE(text(w, "device_min_value"), formatTemperature(feat.minPoint.temp / 10.0f, 0));
    QCOMPARE(text(w, "content_corlorlut_min_label"), text(w, "device_min_value"));
    QCOMPARE(text(w, "device_spot_value"), formatTemperature(feat.spotPoint.temp / 10.0f, 0));
    QVERIFY(text(w, "device_spot_value").endsWith(QChar(0x2103)));
    QCOMPARE(child<QSlider>(w, "device_model_fuse_seekbar")->value(), expected.info.fuseRate);
    QCOMPARE(child<QLabel>(w, "device_scene_label")->pixmap(Qt::ReturnByValue).size(),
             expected.thermalImage.size());
    const QImage paletteBar =
        child<QLabel>(w, "content_corlorlut_label")->pixmap(Qt::ReturnByValue).toImage();
    const char *bars[] = {":/res/ic_spectrum.png", ":/res/ic_iron.png", ":/res/ic_cool.png",
                          ":/res/ic_white.png", ":/res/ic_black.png"};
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
    const int other = (expected.info.colorLut + 2) % 5;
    child<QComboBox>(w, "device_colorlut")->setCurrentIndex(other);
    QCOMPARE(child<QLabel>(w, "content_corlorlut_label")->pixmap(Qt::ReturnByValue).toImage(),
             QImage(bars[other]).convertToFormat(paletteBar.format()));
    QTRY_VERIFY(canvas->pixmap(Qt::ReturnByValue).toImage() != before);

    // Save through the dialog: proposed name, folder remembered, 1280 x 685 JPEG.
    const QString target = dir.filePath("saved.png"); // JPEG data whatever the suffix
    answerFileDialog(target, &seen);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(seen.caption, QString("Save picture"));
    const QString proposedName = QFileInfo(seen.proposed).fileName();
    QVERIFY2(
        QRegularExpression(
            QStringLiteral("^IRC-T320-\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d-\\d{3}\\.jpg$"))
            .match(proposedName)
            .hasMatch(),
        qPrintable(proposedName));
    QImageReader reader(target);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(1280, 685));
    QCOMPARE(QFileInfo(target).size() > 0, true);

    // The next save proposes the folder chosen last.
    answerFileDialog(QString(), &seen);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(QFileInfo(seen.proposed).absolutePath(), QDir(dir.path()).absolutePath());
}

void TestMainWindow::failedFileWarnsAndKeepsSavingDisabled()
{
    const QString broken = dir.filePath("broken.jpg");
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(SampleGenerator::generate(2, true).left(20000));
    f.close();

    Widget w;
    QString title, message;
    answerMessageBox(&title, &message);
    w.openPath(broken);
    QTRY_COMPARE(message, QString("Image file format not supported!"));
    QCOMPARE(title, QString("Warning"));
    QVERIFY(!child<QPushButton>(w, "content_bar_save")->isEnabled());
    QVERIFY(child<DrawLabel>(w, "content_image")->pixmap(Qt::ReturnByValue).isNull());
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
    QFile b(blocker);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    const QString target = blocker + "/picture.jpg";

    FileDialogAnswer seen;
    QString title, message;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        answerMessageBox(&title, &message);
        typeFileName(dialog, target);
    });
    QTest::mouseClick(child<QPushButton>(w, "content_bar_save"), Qt::LeftButton);
    QTRY_VERIFY(!message.isEmpty());
    QCOMPARE(title, QString("Warning"));
    QVERIFY2(message.contains(QDir::toNativeSeparators(target)), qPrintable(message));
    QVERIFY(!QFile::exists(target));
}

void TestMainWindow::titleBarDragMovesByDisplacement()
{
    Widget w;
    w.move(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint start = w.pos();
    QWidget *bar = child<QWidget>(w, "title_bar_widget");
    const QPoint local(600, 30);
    auto send = [bar](QEvent::Type type, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
        QMouseEvent event(type, bar->mapFromGlobal(global), global, button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    QPoint g = bar->mapToGlobal(local);
    // Moves before a press, and right-button drags, do nothing.
    send(QEvent::MouseMove, g + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, g, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, g + QPoint(7, 7), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, g, Qt::RightButton, Qt::NoButton);
    QCOMPARE(w.pos(), start);

    send(QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint step : {QPoint(10, -2), QPoint(12, -5), QPoint(8, -3)}) {
        g += step;
        send(QEvent::MouseMove, g, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, g, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(w.pos(), start + QPoint(30, -10));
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
    palette->setCurrentIndex(2);
    unit->setCurrentIndex(1);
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
        for (const auto &other : buttons) {
            const QString name = QString::fromLatin1(other.button).mid(10);
            const QString variant = other.mode == b.mode ? "select" : "normal";
            const QImage expected =
                QPixmap(QStringLiteral(":/res/ic_%1_%2.png").arg(name, variant)).toImage();
            const QImage shown =
                child<QPushButton>(w, other.button)->icon().pixmap(64, 64).toImage();
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                     expected.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
