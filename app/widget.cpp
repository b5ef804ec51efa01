/*
 * Runs the viewer's main window: it styles the form, opens files, shows their data and saves or
 * copies the results. openPath clears the panel and hands the path to the canvas,
 * ui->content_image, which answers through parseEntiySuccess or parseEntiyFailed. Success stores
 * the file in currentEntiy, and the palette, unit and fusion slots do nothing while that is not
 * valid. The canvas holds the draw mode, temperature unit and shapes, and the window reads them
 * back from it. The language and the last folders live in the settings file, which the dialogs
 * read for their language.
 */
#include "widget.h"

#include "colortables.h"
#include "drawlabel.h"
#include "formattemperature.h"
#include "languagechoice.h"
#include "logline.h"
#include "matrixexport.h"
#include "rawmatrix.h"
#include "savebytes.h"
#include "savename.h"
#include "settingskeys.h"
#include "smoothscale.h"
#include "textmetrics.h"
#include "titlebarwidget.h"
#include "tools.h"
#include "widgetform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent>

// Resources compiled into a static library register only when asked to.
static void initAppResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside the
    // anonymous one below.
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(palettes);
}

namespace {

// The SettingsKeys constants have internal linkage and are defined earlier in this same
// translation unit, so they are initialised before these copies are made.
const QString LanguageKey = SettingsKeys::Language;
const QString FolderKey = SettingsKeys::Folder;
const QString SaveKey = SettingsKeys::Save;
// Cameras write .JPG; the dialog matches names in any letter case.
const QString OpenFilter = QStringLiteral("JPEG(*.jpg *.jpeg)");
// Only the window itself is black: its dialogs keep the ordinary look instead
// of inheriting black on black.
const QString WindowStyle = QStringLiteral("QWidget#Widget{background-color: #000000}");
// Shown only while a button has the keyboard focus (buttons take it from Tab
// alone, not from clicks).
const QString FocusFrame = QStringLiteral("QPushButton:focus{border: 1px solid #FFFFFF;}");

// The palette bar's value labels take the height of their text, which Qt 6
// makes a pixel shorter than Qt 5; held to Qt 5's, the bar stays in place.
void setBarLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    // An empty text drops the minimum to 0, so a cleared label does not keep the height of its
    // former text.
    label->setMinimumHeight(text.isEmpty() ? 0
                                           : TextMetrics(label->font(), label).lineHeight(text));
}

QString folderOrDesktop(const QString &folder)
{
    // Only an empty setting falls back to the desktop; a stored folder is passed on without
    // checking that it still exists.
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                            : folder;
}

QString pick(int language, const char *chinese, const char *english)
{
    return QString::fromUtf8(language == LanguageChoice::English ? english : chinese);
}

} // namespace

// The order matters. setupUi creates the widgets the rest works on, initView already reads the
// settings, and initKeyboardFocus appends to style sheets that initView sets.
Widget::Widget(QWidget *parent) : QWidget(parent), ui(new WidgetForm), settings(nullptr)
{
    initAppResources();
    ui->setupUi(this);
    settings = new QSettings(SettingsKeys::File, QSettings::IniFormat);
    thumbnailWatcher = new QFutureWatcher<QImage>(this);
    connect(thumbnailWatcher, &QFutureWatcher<QImage>::finished, this, [this] {
        // A result counts only if no newer showThumbnail call came after its job began. A job
        // started as generation 3 is dropped when openPath has since cleared the label, which made
        // the count 4.
        if (thumbnailWatcher->property("generation").toULongLong() == thumbnailGeneration)
            ui->device_scene_label->setPixmap(QPixmap::fromImage(thumbnailWatcher->result()));
    });
    initView();
    initConnections();
    initShortcuts();
    initKeyboardFocus();
    setAcceptDrops(true);
}

// Both objects were created without a parent, so nothing else frees them. The watcher is a child
// of the window and goes with it.
Widget::~Widget()
{
    delete ui;
    delete settings;
}

// Gives -1 when nothing is stored. Callers compare with 0 for Chinese, so -1 counts as English.
int Widget::storedLanguage() const
{
    return settings->value(LanguageKey, -1).toInt();
}

void Widget::initView()
{
    setStyleSheet(WindowStyle);
    // Changing window flags hides a window that is already shown, so this belongs in the
    // construction, before show().
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("IR Calidra"));
    initTitleBar();
    initContent();
}

void Widget::initTitleBar()
{
    // The bare QWidget selector also reaches the child widgets; a child with a sheet of its own
    // overrides what it sets itself.
    ui->root_widget->setStyleSheet(QStringLiteral("QWidget{background-color: rgb(8, 9, 12);}"));
    ui->title_bar_version->setStyleSheet(
        QStringLiteral("QLabel{color: #FFFFFF;margin-right: 10px;}"));
    ui->title_bar_version->setText(QStringLiteral("V 1.0.0.13"));
    Tools::setTitleComboBoxStyle(ui->title_bar_language);
    Tools::setLabelStyle(ui->title_bar_name, 20, QStringLiteral("#FFFFFF"), false);
    Tools::setLabelStyle(ui->title_bar_title, 25, QStringLiteral("#FFFFFF"), true);
    ui->title_bar_title->setText(QString());
    Tools::setButtonIcon(ui->title_bar_icon, QPixmap(QStringLiteral(":/res/ic_app_icon2.png")), 35,
                         35);
    Tools::setButtonIcon(ui->title_bar_hide, QPixmap(QStringLiteral(":/res/ic_hide.png")));
    Tools::setButtonIcon(ui->title_bar_close, QPixmap(QStringLiteral(":/res/ic_close.png")));
    // Without a stored choice the system's language; Chinese keeps the form's
    // own texts, as a stored 0 does, and English applies its table.
    const int language = LanguageChoice::resolve(settings->value(LanguageKey));
    // setCurrentIndex signals only a change. A box already at 0 would not run applyLanguage, and
    // the choice would never be stored, so Chinese is written here; a change to English is stored
    // by applyLanguage.
    if (language == LanguageChoice::Chinese)
        settings->setValue(LanguageKey, language);
    ui->title_bar_language->setCurrentIndex(language);
    // Chinese may reach this point without applyLanguage having run, and the tool tips and the
    // canvas readout need their language all the same.
    applyToolTips(language);
}

void Widget::initContent()
{
    connect(ui->content_image, &DrawLabel::parseEntiySuccess, this, &Widget::parseEntiySuccess);
    connect(ui->content_image, &DrawLabel::parseEntiyFailed, this, &Widget::parseEntiyFailed);
    ui->content_widget->setStyleSheet(QStringLiteral("QWidget{background-color: rgb(8, 9, 12);}"));
    ui->content_bar_widget->setStyleSheet(QStringLiteral("QWidget{background-color: #404142;}"));
    initOpenButton();
    // There is nothing to save until parseEntiySuccess has a file.
    setSaveEnabled(false);
    const std::pair<QPushButton *, const char *> icons[] = {
        {ui->draw_mode_point, ":/res/ic_point_normal.png"},
        {ui->draw_mode_line, ":/res/ic_line_normal.png"},
        {ui->draw_mode_rect, ":/res/ic_rect_normal.png"},
        {ui->draw_mode_oval, ":/res/ic_oval_normal.png"},
        {ui->draw_mode_irregular, ":/res/ic_irregular_normal.png"},
        {ui->pushButton, ":/res/ic_back_normal.png"},
        {ui->pushButton_2, ":/res/ic_clear_normal.png"},
    };
    for (const auto &icon : icons)
        Tools::setButtonIcon(icon.first, QPixmap(QString::fromLatin1(icon.second)), 35, 35);
    // Runs after the loop, which gave every mode button its normal icon, size and borderless
    // sheet; this swaps only the icons, so the current mode shows as selected from the start.
    updateDrawModeIcons();
    initMenu();
}

void Widget::initOpenButton()
{
    ui->content_bar_open->setStyleSheet(QStringLiteral(
        "QPushButton {background-color: #0099FF;border: 1px solid #32414B;color: "
        "#FFFFFF;font-size: 14px;border-radius: 4px;outline: none;min-width: 90px;min-height: "
        "35px;}QPushButton:hover {background-color: #00CCFF;}"));
}

void Widget::initMenu()
{
    ui->content_corlorlut_widget->setStyleSheet(
        QStringLiteral("QWidget{background-color: #404142;}"));
    ui->content_corlorlut_max_label->setStyleSheet(QStringLiteral("QLabel{color: #ffffff;}"));
    ui->content_corlorlut_min_label->setStyleSheet(QStringLiteral("QLabel{color: #ffffff;}"));
    ui->content_corlorlut_label->setPixmap(QPixmap(QStringLiteral(":/res/ic_spectrum.png")));
    ui->content_corlorlut_label->setScaledContents(true);
    ui->content_menu->setStyleSheet(QStringLiteral("QWidget{background-color: #404142;}"));
    Tools::setComboBoxStyle(ui->device_colorlut);
    Tools::setComboBoxStyle(ui->device_tempunit);
    initMenuLabels();
    // While currentEntiy is not valid, the slider's slot returns early, so this start value asks
    // for no render.
    ui->device_model_fuse_seekbar->setValue(50);
}

void Widget::initMenuLabels()
{
    QLabel *const labels[] = {
        ui->device_model_fuse_label, ui->device_colorlut_label, ui->device_tempunit_label,
        ui->device_filename_key,     ui->device_filename_value, ui->device_emissivity_key,
        ui->device_emissivity_value, ui->device_time_key,       ui->device_time_value,
        ui->device_max_key,          ui->device_max_value,      ui->device_min_key,
        ui->device_min_value,        ui->device_spot_key,       ui->device_spot_value,
    };
    // Each label gets its own sheet, so the white 14px text does not depend on the sheets of the
    // widgets around it.
    for (QLabel *label : labels)
        Tools::setLabelStyle(label, 14, QStringLiteral("#ffffff"), false);
}

// Only the title bar's drag is connected here. The on_<object>_<signal> slots carry the names that
// Qt's connectSlotsByName matches, so renaming a widget or its slot breaks that match.
void Widget::initConnections()
{
    connect(ui->title_bar_widget, &TitleBarWidget::move2Point, this, &Widget::move2Point);
}

void Widget::initShortcuts()
{
    const std::pair<QKeySequence, QPushButton *> keys[] = {
        {QKeySequence::Open, ui->content_bar_open},
        {QKeySequence::Save, ui->content_bar_save},
        {QKeySequence::Undo, ui->pushButton},
        {QKeySequence::Delete, ui->pushButton_2},
        {QKeySequence(Qt::Key_1), ui->draw_mode_point},
        {QKeySequence(Qt::Key_2), ui->draw_mode_line},
        {QKeySequence(Qt::Key_3), ui->draw_mode_rect},
        {QKeySequence(Qt::Key_4), ui->draw_mode_oval},
        {QKeySequence(Qt::Key_5), ui->draw_mode_irregular},
    };
    // A shortcut is a click on its button, so a disabled save does nothing.
    for (const auto &key : keys) {
        // Built from a standard key, a QKeySequence holds only the platform's primary binding, so
        // alternative keys for the same action are not registered.
        auto *shortcut = new QShortcut(key.first, this);
        connect(shortcut, &QShortcut::activated, key.second, &QPushButton::click);
    }
    // Escape and copy have no button to click, so they go straight to their methods.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, ui->content_image, &DrawLabel::abandonShape);
    auto *copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &Widget::copyMeasurements);
}

void Widget::initKeyboardFocus()
{
    QPushButton *const buttons[] = {
        ui->title_bar_hide, ui->title_bar_close, ui->content_bar_open, ui->draw_mode_point,
        ui->draw_mode_line, ui->draw_mode_rect,  ui->draw_mode_oval,   ui->draw_mode_irregular,
        ui->pushButton,     ui->pushButton_2,
    };
    for (QPushButton *button : buttons) {
        button->setFocusPolicy(Qt::TabFocus);
        // Appended, since a second setStyleSheet would otherwise wipe the button's look. For the
        // same reason this must come after Tools::setButtonIcon and initOpenButton, which replace
        // the whole sheet.
        button->setStyleSheet(button->styleSheet() + FocusFrame);
    }
    // The save button is not in the list because setSaveEnabled rebuilds its sheet on each call
    // and adds the focus frame there.
    ui->content_bar_save->setFocusPolicy(Qt::TabFocus);
    // The program icon is a button only in type, so Tab skips it.
    ui->title_bar_icon->setFocusPolicy(Qt::NoFocus);
}

void Widget::applyToolTips(int language)
{
    const struct
    {
        QPushButton *button;
        const char *chinese;
        const char *english;
        QKeySequence key;
    } tips[] = {
        {ui->content_bar_open, "打开文件", "Open file", QKeySequence::Open},
        {ui->content_bar_save, "保存", "Save", QKeySequence::Save},
        {ui->draw_mode_point, "点", "Point", QKeySequence(Qt::Key_1)},
        {ui->draw_mode_line, "线", "Line", QKeySequence(Qt::Key_2)},
        {ui->draw_mode_rect, "矩形", "Rectangle", QKeySequence(Qt::Key_3)},
        {ui->draw_mode_oval, "圆", "Oval", QKeySequence(Qt::Key_4)},
        {ui->draw_mode_irregular, "不规则", "Free shape", QKeySequence(Qt::Key_5)},
        {ui->pushButton, "回撤", "Undo", QKeySequence::Undo},
        {ui->pushButton_2, "清空", "Clear all", QKeySequence::Delete},
        {ui->title_bar_hide, "最小化", "Minimize", QKeySequence()},
        {ui->title_bar_close, "关闭", "Close", QKeySequence()},
    };
    for (const auto &tip : tips) {
        QString text = pick(language, tip.chinese, tip.english);
        // Minimize and close have no key and show the bare text; the others add it in the
        // platform's notation, such as "Save (Ctrl+S)".
        if (!tip.key.isEmpty())
            text += QStringLiteral(" (%1)").arg(tip.key.toString(QKeySequence::NativeText));
        tip.button->setToolTip(text);
    }
    // The canvas readout changes language together with the tips, so both callers of this method
    // keep it in step.
    ui->content_image->setReadoutLanguage(language);
}

void Widget::setSaveEnabled(bool enabled)
{
    const QString base =
        QStringLiteral("QPushButton{background-color: %1;font-size: 14px;border: 1px solid "
                       "#32414B;color: %2;border-radius: 4px;outline: none;min-width: "
                       "90px;min-height: 35px;}")
            .arg(enabled ? QStringLiteral("#0099FF") : QStringLiteral("#E3E3E3"),
                 enabled ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000"));
    // When disabled, the hover colour equals the base colour, #E3E3E3, so the button does not
    // react to the mouse.
    const QString hover = QStringLiteral("QPushButton:hover {background-color: %1;}")
                              .arg(enabled ? QStringLiteral("#00CCFF") : QStringLiteral("#E3E3E3"));
    ui->content_bar_save->setEnabled(enabled);
    ui->content_bar_save->setStyleSheet(base + hover + FocusFrame);
}

// Asks the canvas for the mode instead of keeping a copy. In Rect mode the rectangle button gets
// ic_rect_select.png and the other four their "normal" picture.
void Widget::updateDrawModeIcons()
{
    const DrawMode mode = ui->content_image->drawMode();
    const std::tuple<QPushButton *, DrawMode, const char *> buttons[] = {
        {ui->draw_mode_point, DrawMode::Point, "point"},
        {ui->draw_mode_line, DrawMode::Line, "line"},
        {ui->draw_mode_rect, DrawMode::Rect, "rect"},
        {ui->draw_mode_oval, DrawMode::Oval, "oval"},
        {ui->draw_mode_irregular, DrawMode::Irregular, "irregular"},
    };
    for (const auto &b : buttons) {
        const QString path =
            QStringLiteral(":/res/ic_%1_%2.png")
                .arg(QString::fromLatin1(std::get<2>(b)),
                     mode == std::get<1>(b) ? QStringLiteral("select") : QStringLiteral("normal"));
        std::get<0>(b)->setIcon(QIcon(QPixmap(path)));
    }
}

// x and y are steps, not a position: a window at (200, 100) given (5, -3) moves to (205, 97).
void Widget::move2Point(int x, int y)
{
    move(this->x() + x, this->y() + y);
}

// Fills the panel and the palette bar from currentEntiy in the canvas's unit, so it must run again
// after either changes.
void Widget::showDeviceTemperatures()
{
    const int unit = ui->content_image->getTempUnit();
    const IrFeat &feat = currentEntiy.info.feat;
    // The stored values are ten times the temperature, so 365 becomes 36.5; dividing by a float
    // keeps the decimal.
    const QString max = formatTemperature(feat.maxPoint.temp / 10.0f, unit);
    const QString min = formatTemperature(feat.minPoint.temp / 10.0f, unit);
    ui->device_max_value->setText(max);
    setBarLabelText(ui->content_corlorlut_max_label, max);
    ui->device_min_value->setText(min);
    setBarLabelText(ui->content_corlorlut_min_label, min);
    ui->device_spot_value->setText(formatTemperature(feat.spotPoint.temp / 10.0f, unit));
}

void Widget::parseEntiySuccess(ParseEntiy e)
{
    // Ends the busy cursor set in openPath; parseEntiyFailed does the same, so it goes whichever
    // answer comes.
    unsetCursor();
    // Stored before the controls are set, because their slots and showDeviceTemperatures read
    // currentEntiy.
    currentEntiy = e;
    setSaveEnabled(true);
    const IrInfo &info = currentEntiy.info;
    // Emissivity is kept in hundredths: 95 shows as 0.95.
    ui->device_emissivity_value->setText(QString("%1").arg(double(info.emissivity) / 100.0));
    ui->device_time_value->setText(info.captureTime);
    showThumbnail(e.thermalImage);
    {
        // The canvas renders the file with its own palette and rate right
        // after this; the controls show them without asking for renders.
        const QSignalBlocker paletteBlocker(ui->device_colorlut);
        const QSignalBlocker rateBlocker(ui->device_model_fuse_seekbar);
        const bool knownPalette = info.colorLut >= 0 && info.colorLut < ColorLutCount;
        // Index -1 leaves the box without a selection when the file names a palette it does not
        // list.
        ui->device_colorlut->setCurrentIndex(knownPalette ? info.colorLut : -1);
        CALIDRA_LOG << "融合率：" << info.fuseRate;
        ui->device_model_fuse_seekbar->setValue(info.fuseRate);
    }
    // The blocked box did not run its slot, so the bar is set by hand, outside the blockers'
    // scope.
    setPaletteBar(info.colorLut);
    showDeviceTemperatures();
    // openPath put the box at 0 without telling the canvas. If the canvas still uses unit 1, the
    // box returns to 1 here, and its slot merely sets the same unit again.
    ui->device_tempunit->setCurrentIndex(ui->content_image->getTempUnit());
}

void Widget::parseEntiyFailed()
{
    // openPath has already emptied the panel and disabled saving, so a failure needs only the
    // cursor and a message.
    unsetCursor();
    CALIDRA_LOG << "文件解析失败";
    const bool chinese = storedLanguage() == 0;
    QMessageBox::warning(nullptr, chinese ? QStringLiteral("警告") : QStringLiteral("Warning"),
                         chinese ? QStringLiteral("图片文件格式不支持！")
                                 : QStringLiteral("Image file format not supported!"),
                         QMessageBox::Ok, QMessageBox::Ok);
}

// Shrunk to fit its place, never enlarged; a large picture off the interface
// thread.
void Widget::showThumbnail(const QImage &picture)
{
    // Counted up before the early returns, so clearing the label or showing a small picture also
    // outdates a job still running.
    ++thumbnailGeneration;
    ui->device_scene_label->clear();
    // Clearing the label changes its size hint. The layout is applied now, not at the next event,
    // so that the place measured below is current.
    ui->verticalLayout_2->activate();
    const QSize place = ui->device_scene_label->contentsRect().size();
    if (picture.isNull() || place.isEmpty())
        return;
    // Both sides must fit; a picture too large in just one direction goes on to be scaled.
    if (picture.width() <= place.width() && picture.height() <= place.height()) {
        ui->device_scene_label->setPixmap(QPixmap::fromImage(picture));
        return;
    }
    // Set before setFuture, so the finished handler finds the number that belongs to this job.
    thumbnailWatcher->setProperty("generation", thumbnailGeneration);
    // The job works on its own copies and touches no widget. The QPixmap is made in the finished
    // handler, on the interface thread.
    thumbnailWatcher->setFuture(QtConcurrent::run([picture, place] {
        // Keeps the proportions: 640x480 in a place of 200x200 becomes 200x150.
        const QSize fitted = picture.size().scaled(place, Qt::KeepAspectRatio);
        return smoothScaled(picture, fitted.width(), fitted.height());
    }));
}

void Widget::on_title_bar_hide_clicked()
{
    showMinimized();
}

void Widget::on_title_bar_close_clicked()
{
    close();
}

void Widget::on_content_bar_open_clicked()
{
    const QString path = askOpenPath();
    // Empty means the dialog was cancelled; the current file stays open.
    if (path.isEmpty())
        return;
    openPath(path);
}

QString Widget::askOpenPath()
{
    const QString caption =
        storedLanguage() == 0 ? QStringLiteral("打开文件") : QStringLiteral("Open file");
    const QString folder = folderOrDesktop(settings->value(FolderKey, QString()).toString());
    return QFileDialog::getOpenFileName(this, caption, folder, OpenFilter);
}

// The common entry for the open dialog, a drop and the command line. It returns without a result;
// the outcome comes back through parseEntiySuccess or parseEntiyFailed.
void Widget::openPath(const QString &path)
{
    const QFileInfo file(path);
    // Every write of the settings file waits for the disk.
    if (settings->value(FolderKey).toString() != file.path())
        settings->setValue(FolderKey, file.path());
    // From here on the panel shows nothing of the previous file; should this
    // one fail, the controls have nothing to render.
    currentEntiy = ParseEntiy();
    setFileName(path);
    ui->device_colorlut->setCurrentIndex(0);
    // Only the box changes. With currentEntiy emptied above, its slot returns early and the canvas
    // keeps the user's unit for the next file.
    ui->device_tempunit->setCurrentIndex(0);
    QLabel *const cleared[] = {ui->device_emissivity_value, ui->device_time_value,
                               ui->device_max_value, ui->device_min_value, ui->device_spot_value};
    for (QLabel *label : cleared)
        label->setText(QString());
    // These two go through setBarLabelText so that their minimum height is released along with the
    // text.
    setBarLabelText(ui->content_corlorlut_max_label, QString());
    setBarLabelText(ui->content_corlorlut_min_label, QString());
    showThumbnail(QImage());
    setPaletteBar(int(ColorLut::Spectra));
    setSaveEnabled(false);
    setCursor(Qt::BusyCursor);
    // Comes last, so that nothing above can wipe what the answer for this file fills in.
    ui->content_image->openFile(path);
}

// The name elided in the middle to its column, the whole path as tool tip.
void Widget::setFileName(const QString &path)
{
    QLabel *label = ui->device_filename_value;
    // A style sheet's font takes effect only when the widget is polished; measured earlier, the
    // name would be elided for the wrong font.
    label->ensurePolished();
    const QString name = QFileInfo(path).fileName();
    // Measured against the maximum width, because the current width can itself depend on the text
    // shown before.
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle, label->maximumWidth()));
    label->setToolTip(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void Widget::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL counts. Without this acceptance Qt delivers no drop.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void Widget::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Tests the dropped data itself, by the same rule as dragEnterEvent, before taking a path from
    // it.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    openPath(urls.first().toLocalFile());
}

void Widget::on_content_bar_save_clicked()
{
    savePicture();
}

// Grab, propose a name, ask, write: the one way the view, and the numbers
// behind it, are saved.
void Widget::savePicture()
{
    const QWidget *content = ui->content_widget;
    // Grabbed before any dialog opens, so the picture is the view at the moment of the click. The
    // tool bar strip is cut off: with a content height of 700 and a bar of 50, rows 50 to 699
    // remain.
    const QPixmap picture =
        ui->content_widget->grab(QRect(0, DrawLabel::ToolBarHeight, content->width(),
                                       content->height() - DrawLabel::ToolBarHeight));
    const QString name =
        SaveName::propose(currentEntiy.info.infoText1, QDateTime::currentDateTime());
    // The name is only a proposal; the folder is that of the last save, or the desktop when none
    // is stored.
    const QString proposed =
        folderOrDesktop(settings->value(SaveKey, QString()).toString()) + QLatin1Char('/') + name;
    SaveKind kind = SaveKind::Picture;
    const QString chosen = askSavePath(proposed, &kind);
    if (chosen.isEmpty())
        return;
    const QString path = SaveFilters::withSuffix(chosen, kind);
    // The dialog asked about the name it returned, not about the ending added here.
    if (path != chosen && QFileInfo::exists(path) && !confirmReplace(path))
        return;
    // Reached only once the path is settled, so a cancelled dialog or a refused replacement leaves
    // the stored folder alone. It is remembered even if the write below fails.
    if (settings->value(SaveKey).toString() != QFileInfo(path).path())
        settings->setValue(SaveKey, QFileInfo(path).path());
    // What was not written must not look saved.
    if (!writeSaved(kind, path, picture))
        warnNotSaved(kind, path);
}

// The dialog's texts follow the stored language, as the open dialog's caption.
QString Widget::askSavePath(const QString &proposed, SaveKind *kind)
{
    // One language value serves both the filter texts and kindOf. With two different ones a
    // translated filter would match nothing and count as a picture.
    const int language = storedLanguage() == 0 ? LanguageChoice::Chinese : LanguageChoice::English;
    QString filter = SaveFilters::text(SaveKind::Picture, language);
    // filter goes in as the preselected entry and comes back as the chosen one. After a cancel the
    // path is empty, and savePicture stops before it uses kind.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save picture"), proposed,
        SaveFilters::texts(language).join(QStringLiteral(";;")), &filter);
    *kind = SaveFilters::kindOf(filter, language);
    return path;
}

bool Widget::confirmReplace(const QString &path)
{
    const bool chinese = storedLanguage() == 0;
    const QString text =
        (chinese ? QStringLiteral("%1 已存在。\n要替换它吗？")
                 : QStringLiteral("%1 already exists.\nDo you want to replace it?"))
            .arg(QDir::toNativeSeparators(path));
    // Only an explicit Yes replaces the file. No is the default button, so pressing Enter at once
    // keeps it.
    return QMessageBox::warning(nullptr, QStringLiteral("Save picture"), text,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

// Writes the grabbed picture, or numbers read afresh from the canvas, and tells whether that
// worked; savePicture does the warning.
bool Widget::writeSaved(SaveKind kind, const QString &path, const QPixmap &picture)
{
    const DrawLabel *canvas = ui->content_image;
    const auto unit = TempUnit(canvas->getTempUnit());
    QString error;
    bool written = false;
    switch (kind) {
    case SaveKind::Picture:
        // The format is named, so the content is JPEG even under a name like "view.png"; -1
        // selects the default quality. This case returns directly, since it has no error text to
        // log.
        return picture.save(path, "jpg", -1);
    case SaveKind::Measurements:
        written = saveBytes(
            path, MeasurementTable::csvFile(measurementRows(), unit, tableLanguage()), &error);
        break;
    case SaveKind::Temperatures:
        // The matrix comes from the canvas's file, like the unit, so both describe what is on
        // display.
        written = writeMatrix(path, RawMatrix(canvas->currentEntiy()), unit, &error);
        break;
    }
    if (!written)
        CALIDRA_LOG << error;
    return written;
}

void Widget::warnNotSaved(SaveKind kind, const QString &path)
{
    const bool chinese = storedLanguage() == 0;
    QString message;
    switch (kind) {
    case SaveKind::Picture:
        message = chinese ? QStringLiteral("图片保存失败：%1")
                          : QStringLiteral("Could not save the picture to %1");
        break;
    case SaveKind::Measurements:
        message = chinese ? QStringLiteral("测量结果保存失败：%1")
                          : QStringLiteral("Could not save the measurements to %1");
        break;
    case SaveKind::Temperatures:
        message = chinese ? QStringLiteral("温度保存失败：%1")
                          : QStringLiteral("Could not save the temperatures to %1");
        break;
    }
    // The path is filled in once for all kinds, so each text above must contain %1.
    QMessageBox::warning(nullptr, chinese ? QStringLiteral("警告") : QStringLiteral("Warning"),
                         message.arg(QDir::toNativeSeparators(path)), QMessageBox::Ok,
                         QMessageBox::Ok);
}

// The measured shapes as a table that pastes into a spreadsheet as columns.
// With nothing measured the clipboard keeps what it holds.
void Widget::copyMeasurements()
{
    if (ui->content_image->drawnShapes().isEmpty())
        return;
    QApplication::clipboard()->setText(MeasurementTable::tabSeparated(
        measurementRows(), TempUnit(ui->content_image->getTempUnit()), tableLanguage()));
}

// Both the clipboard and the CSV file take their rows from here, so they agree. Shapes and file
// come from the same canvas and belong together.
QList<MeasurementRow> Widget::measurementRows() const
{
    const DrawLabel *canvas = ui->content_image;
    return MeasurementRow::fromShapes(canvas->drawnShapes(), canvas->currentEntiy());
}

// Tables speak the window's language, as its labels do.
MeasurementTable::Language Widget::tableLanguage() const
{
    // Follows the selector, not the stored value; any index but English, even -1, gives Chinese.
    return ui->title_bar_language->currentIndex() == LanguageChoice::English
               ? MeasurementTable::Language::English
               : MeasurementTable::Language::Chinese;
}

void Widget::selectDrawMode(DrawMode mode)
{
    ui->content_image->setDrawMode(mode);
    // After setDrawMode, because the icons are chosen from the mode the canvas reports.
    updateDrawModeIcons();
}

void Widget::on_draw_mode_point_clicked()
{
    selectDrawMode(DrawMode::Point);
}

void Widget::on_draw_mode_line_clicked()
{
    selectDrawMode(DrawMode::Line);
}

void Widget::on_draw_mode_rect_clicked()
{
    selectDrawMode(DrawMode::Rect);
}

void Widget::on_draw_mode_oval_clicked()
{
    selectDrawMode(DrawMode::Oval);
}

void Widget::on_draw_mode_irregular_clicked()
{
    selectDrawMode(DrawMode::Irregular);
}

// The undo key ends up here too, since its shortcut clicks this button.
void Widget::on_pushButton_clicked()
{
    ui->content_image->undoShape();
}

void Widget::on_pushButton_2_clicked()
{
    ui->content_image->clearShapes();
}

void Widget::on_device_colorlut_currentIndexChanged(int index)
{
    if (!currentEntiy.isValid())
        return;
    // The canvas takes palette and fusion rate as a pair, so each of the two controls passes the
    // other's current value along with its own.
    ui->content_image->startRender(index, ui->device_model_fuse_seekbar->value());
    setPaletteBar(index);
}

// Rendering hangs on valueChanged, which also covers changes made without dragging the slider.
void Widget::on_device_model_fuse_seekbar_sliderReleased() {}

void Widget::on_device_tempunit_currentIndexChanged(int index)
{
    if (!currentEntiy.isValid())
        return;
    // The canvas first: showDeviceTemperatures reads the unit back from it and would otherwise
    // print the old one.
    ui->content_image->setTempUnit(index);
    showDeviceTemperatures();
}

void Widget::on_device_model_fuse_seekbar_valueChanged(int value)
{
    if (!currentEntiy.isValid())
        return;
    // The palette index may be -1 when the file's palette is not in the box; it is passed on as it
    // is.
    ui->content_image->startRender(ui->device_colorlut->currentIndex(), value);
}

void Widget::on_title_bar_language_currentIndexChanged(int index)
{
    CALIDRA_LOG << "语言切换：" << index;
    applyLanguage(index);
}

void Widget::applyLanguage(int index)
{
    // Stored first, because the open and save dialogs and the warnings take their language from
    // the settings.
    settings->setValue(LanguageKey, index);
    applyToolTips(index);
    const bool en = index == 1;
    // Hides the file's own pick() within this method and has the language built in.
    auto pick = [en](const char *chinese, const char *english) {
        return QString::fromUtf8(en ? english : chinese);
    };
    ui->content_bar_open->setText(pick("打开文件", "Open file"));
    ui->content_bar_save->setText(pick("保存", "Save"));
    ui->device_model_fuse_label->setText(pick("融合率：", " Fusion："));
    ui->device_colorlut_label->setText(pick("调色板：", "Palette："));
    // Items are renamed in place, which keeps the selection and signals no index change, so
    // switching language starts no render. Their order must stay that of the palette indices used
    // in setPaletteBar.
    ui->device_colorlut->setItemText(0, pick("彩虹", "SPECTRA"));
    ui->device_colorlut->setItemText(1, pick("铁红", "IRON"));
    ui->device_colorlut->setItemText(2, pick("冷色", "COOL"));
    ui->device_colorlut->setItemText(3, pick("白热", "WHITEHOT"));
    ui->device_colorlut->setItemText(4, pick("黑热", "BLACKHOT"));
    ui->device_tempunit_label->setText(pick("温度单位：", "Unit："));
    // The item's position is the unit number handed to setTempUnit, so these must keep their order
    // too.
    ui->device_tempunit->setItemText(0, pick("摄氏度(℃)", "Celsius"));
    ui->device_tempunit->setItemText(1, pick("华氏度(℉)", "Fahrenheit"));
    ui->device_tempunit->setItemText(2, pick("开氏度(K)", "Kelvin"));
    ui->device_filename_key->setText(pick("文件名称：", "File name："));
    ui->device_emissivity_key->setText(pick("发射率：", "Emissivity："));
    ui->device_time_key->setText(pick("抓拍时间：", "Capture time："));
    ui->device_max_key->setText(pick("最大温度：", "Maximum："));
    ui->device_min_key->setText(pick("最小温度：", "Minimum："));
    ui->device_spot_key->setText(pick("中心点温度：", "Center："));
}

void Widget::setPaletteBar(int palette)
{
    // Indexed by palette number, in the same order as the palette box. If ColorLutCount grows, a
    // picture must be added here, or the new entry is a null pointer.
    static const char *const bars[ColorLutCount] = {":/res/ic_spectrum.png", ":/res/ic_iron.png",
                                                    ":/res/ic_cool.png", ":/res/ic_white.png",
                                                    ":/res/ic_black.png"};
    // Any other index renders the grey image as it is, the white-hot scale.
    const bool known = palette >= 0 && palette < ColorLutCount;
    // Both -1, when no palette is selected, and a number past the last one land on WhiteHot, which
    // keeps the array access in range.
    const int shown = known ? palette : int(ColorLut::WhiteHot);
    ui->content_corlorlut_label->setPixmap(QPixmap(QString::fromLatin1(bars[shown])));
    ui->content_corlorlut_label->setScaledContents(true);
}
