/*
 * Gives the window class direct access to its controls through public pointers, which are null
 * until setupUi has run. setupUi calls the private builders, writes the captions through
 * retranslateUi and connects the window's slots. The members follow the build order: title bar,
 * content area with tool bar and canvas, side panel, palette bar. The class has no destructor, so
 * deleting a form leaves the widgets alone.
 */
#ifndef WIDGETFORM_H
#define WIDGETFORM_H

// Forward declarations are enough because the class holds only pointers to these types; code that
// uses a member must include the type's own header.
class DrawLabel;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TitleBarWidget;

// The main window's widget tree, built in code. Holds a pointer to every
// widget, layout and spacer; the widgets are owned by their Qt parents.
class WidgetForm
{
public:
    // The given window becomes the parent of root_widget, so destroying the window destroys the
    // tree and leaves these pointers dangling.
    void setupUi(QWidget *window);
    // Needs a finished setupUi, as it uses the pointers without a null check.
    void retranslateUi(QWidget *window);

    QWidget *root_widget = nullptr;
    TitleBarWidget *title_bar_widget = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *title_bar_icon = nullptr;
    QLabel *title_bar_name = nullptr;
    // Spacers are not QObjects: they have no parent or object name, and the layout they were added
    // to deletes them.
    QSpacerItem *horizontalSpacer = nullptr;
    QLabel *title_bar_title = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *title_bar_version = nullptr;
    QComboBox *title_bar_language = nullptr;
    QPushButton *title_bar_hide = nullptr;
    QPushButton *title_bar_close = nullptr;
    QSpacerItem *verticalSpacer = nullptr;

    QWidget *content_widget = nullptr;
    QWidget *content_bar_widget = nullptr;
    QHBoxLayout *horizontalLayout_6 = nullptr;
    QPushButton *content_bar_open = nullptr;
    QPushButton *content_bar_save = nullptr;
    QSpacerItem *horizontalSpacer_3 = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QPushButton *draw_mode_point = nullptr;
    QPushButton *draw_mode_line = nullptr;
    QPushButton *draw_mode_rect = nullptr;
    QPushButton *draw_mode_oval = nullptr;
    QPushButton *draw_mode_irregular = nullptr;
    // Captioned 回撤 (take back) and, for pushButton_2, 清空 (clear). The plain names are also the
    // object names that on_pushButton_clicked and on_pushButton_2_clicked are matched with.
    QPushButton *pushButton = nullptr;
    QPushButton *pushButton_2 = nullptr;
    DrawLabel *content_image = nullptr;

    QWidget *content_menu = nullptr;
    // Parent of the rows made by addRow; verticalLayout_2 is its layout.
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QWidget *widget_2 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *device_model_fuse_label = nullptr;
    QSlider *device_model_fuse_seekbar = nullptr;
    QWidget *widget_4 = nullptr;
    QHBoxLayout *horizontalLayout_8 = nullptr;
    QLabel *device_colorlut_label = nullptr;
    QComboBox *device_colorlut = nullptr;
    QWidget *widget_5 = nullptr;
    QHBoxLayout *horizontalLayout_9 = nullptr;
    QLabel *device_tempunit_label = nullptr;
    QComboBox *device_tempunit = nullptr;
    // From here to device_spot_value the pointers are filled through the table in setupMenu, not
    // by direct assignment.
    QWidget *widget_3 = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    QLabel *device_filename_key = nullptr;
    QLabel *device_filename_value = nullptr;
    QWidget *widget_6 = nullptr;
    QHBoxLayout *horizontalLayout_10 = nullptr;
    QLabel *device_emissivity_key = nullptr;
    QLabel *device_emissivity_value = nullptr;
    QWidget *widget_7 = nullptr;
    QHBoxLayout *horizontalLayout_11 = nullptr;
    QLabel *device_time_key = nullptr;
    QLabel *device_time_value = nullptr;
    QWidget *widget_8 = nullptr;
    QHBoxLayout *horizontalLayout_12 = nullptr;
    QLabel *device_max_key = nullptr;
    QLabel *device_max_value = nullptr;
    QWidget *widget_9 = nullptr;
    QHBoxLayout *horizontalLayout_13 = nullptr;
    QLabel *device_min_key = nullptr;
    QLabel *device_min_value = nullptr;
    QWidget *widget_10 = nullptr;
    QHBoxLayout *horizontalLayout_14 = nullptr;
    QLabel *device_spot_key = nullptr;
    QLabel *device_spot_value = nullptr;
    QLabel *device_scene_label = nullptr;

    // The spelling corlorlut also appears in the object names, so a style sheet selector or
    // findChild call must use it unchanged.
    QWidget *content_corlorlut_widget = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QLabel *content_corlorlut_max_label = nullptr;
    QHBoxLayout *horizontalLayout_18 = nullptr;
    QSpacerItem *horizontalSpacer_4 = nullptr;
    QLabel *content_corlorlut_label = nullptr;
    QSpacerItem *horizontalSpacer_5 = nullptr;
    QLabel *content_corlorlut_min_label = nullptr;

private:
    // Depends on root_widget, while the three builders below depend on content_widget.
    void setupTitleBar();
    void setupContentBar();
    void setupMenu();
    void setupPaletteBar();
    // One row of the side panel: a right-aligned key label and a 160-pixel item.
    QWidget *addRow(const char *name, int height, const char *layoutName, QHBoxLayout *&layout,
                    QLabel *&left, const char *leftName);
    // Takes the row returned by addRow and the layout it set, then adds the finished row to the
    // panel.
    void addRightItem(QWidget *row, QHBoxLayout *layout, QWidget *item, const char *name);
};

#endif // WIDGETFORM_H
