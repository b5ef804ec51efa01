#ifndef WIDGET_H
#define WIDGET_H

#include "drawmode.h"
#include "measurementrow.h"
#include "measurementtable.h"
#include "parseentiy.h"
#include "savefilters.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

class QPushButton;
class QSettings;
class WidgetForm;

// The main window: frameless, fixed at 1280 x 800; title bar, tool bar,
// canvas, palette bar and the results panel.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Resets the panel for a chosen file and hands it to the canvas; the open
    // command after its dialog, a dropped file, and the program for a file
    // named at start.
    void openPath(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void move2Point(int x, int y);
    void parseEntiySuccess(ParseEntiy e);
    void parseEntiyFailed();
    void on_title_bar_hide_clicked();
    void on_title_bar_close_clicked();
    void on_content_bar_open_clicked();
    void on_draw_mode_point_clicked();
    void on_draw_mode_line_clicked();
    void on_draw_mode_rect_clicked();
    void on_draw_mode_oval_clicked();
    void on_draw_mode_irregular_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_device_colorlut_currentIndexChanged(int index);
    void on_device_model_fuse_seekbar_sliderReleased();
    void on_device_tempunit_currentIndexChanged(int index);
    void on_title_bar_language_currentIndexChanged(int index);
    void on_content_bar_save_clicked();
    void on_device_model_fuse_seekbar_valueChanged(int value);

private:
    void initView();
    void initTitleBar();
    void initContent();
    void initOpenButton();
    void initMenu();
    void initMenuLabels();
    void initConnections();
    void initShortcuts();
    void initKeyboardFocus();
    void applyToolTips(int language);
    void setFileName(const QString &path);
    void showThumbnail(const QImage &picture);
    QString askOpenPath();
    QString askSavePath(const QString &proposed, SaveKind *kind);
    bool confirmReplace(const QString &path);
    void savePicture();
    bool writeSaved(SaveKind kind, const QString &path, const QPixmap &picture);
    void warnNotSaved(SaveKind kind, const QString &path);
    void copyMeasurements();
    QList<MeasurementRow> measurementRows() const;
    MeasurementTable::Language tableLanguage() const;
    void setSaveEnabled(bool enabled);
    void updateDrawModeIcons();
    void applyLanguage(int index);
    void setPaletteBar(int palette);
    void showDeviceTemperatures();
    void selectDrawMode(DrawMode mode);
    int storedLanguage() const;

    WidgetForm *ui;
    ParseEntiy currentEntiy;
    QSettings *settings;
    // A large camera picture is scaled for the panel off the interface thread.
    QFutureWatcher<QImage> *thumbnailWatcher = nullptr;
    quint64 thumbnailGeneration = 0;
};

#endif // WIDGET_H
