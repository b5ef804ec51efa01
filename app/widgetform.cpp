/*
 * Builds a fixed 1280 x 800 window out of Qt widgets and layouts and leaves the pointers in
 * WidgetForm's members. setupUi drives the work: root widget first, then title bar, content area,
 * tool bar, canvas, side panel and palette bar, with parts parented to widgets made earlier. The
 * large parts sit at absolute coordinates, while layouts arrange the controls inside them.
 * Captions are written once the items exist, and signals are connected last, by object name. The
 * name strings are therefore tied to the slot names in the window class.
 */
#include "widgetform.h"

#include "drawlabel.h"
#include "titlebarwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Same value as Qt's QWIDGETSIZE_MAX, the maximum a widget starts with, so passing it to
// setMaximumSize leaves that direction without a limit.
constexpr int MaxSize = 16777215;

// Equal minimum and maximum sizes hold the widget at one size, and the Fixed policy tells a layout
// the same. The position is untouched, so callers set it with setGeometry.
void fix(QWidget *w, int width, int height)
{
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    w->setMinimumSize(width, height);
    w->setMaximumSize(width, height);
}

// The parent is passed apart from the layout because nested layouts such as horizontalLayout are
// not attached to a widget when their buttons are made. The parent owns the button; the layout
// only places it.
QPushButton *button(QWidget *parent, QLayout *layout, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

// Unlike button(), this adds the label to no layout, so the caller must do so.
QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A QSizePolicy built from two values starts with height-for-width off, so that flag is carried
// over from the policy the widget has at the time of the call.
QSizePolicy policy(QSizePolicy::Policy h, QSizePolicy::Policy v, const QWidget *w)
{
    QSizePolicy p(h, v);
    p.setHorizontalStretch(0);
    p.setVerticalStretch(0);
    p.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
    return p;
}

} // namespace

// Call it once per form: a second call would build another tree and overwrite the stored pointers.
// root_widget must exist before setupTitleBar, and content_widget before the other three builders,
// because they use them as parents.
void WidgetForm::setupUi(QWidget *window)
{
    // A name the caller has already given is kept, so style sheet rules that select by it still
    // match.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("Widget"));
    window->resize(1280, 800);
    window->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, window));
    window->setMinimumSize(1280, 800);
    window->setMaximumSize(1280, 800);

    root_widget = new QWidget(window);
    root_widget->setObjectName(QStringLiteral("root_widget"));
    // No layout manages root_widget, so its geometry is given directly and covers the whole
    // window.
    root_widget->setGeometry(0, 0, 1280, 800);
    fix(root_widget, 1280, 800);

    setupTitleBar();

    content_widget = new QWidget(root_widget);
    content_widget->setObjectName(QStringLiteral("content_widget"));
    // Coordinates are relative to root_widget. The title bar ends at y 60, a gap of 5 follows, and
    // 65 + 735 = 800 meets the bottom edge, so these numbers must change together.
    content_widget->setGeometry(0, 65, 1280, 735);
    fix(content_widget, 1280, 735);

    setupContentBar();

    content_image = new DrawLabel(content_widget);
    content_image->setObjectName(QStringLiteral("content_image"));
    // The canvas spans x -190 to 710, and content_widget clips the part left of 0. Its top uses
    // the same constant as the tool bar's height, which keeps the two edges together. Siblings
    // made later are stacked above it, so the side panel and palette bar would cover it where they
    // overlap.
    content_image->setGeometry(-190, DrawLabel::ToolBarHeight, 900, 685);
    content_image->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, content_image));
    content_image->setMargin(0);

    setupMenu();
    setupPaletteBar();

    // Must follow the builders, since it writes through their pointers and into combo box entries
    // they added.
    retranslateUi(window);
    // Pairs child object names with the window's slots: the button draw_mode_point and its signal
    // clicked match on_draw_mode_point_clicked. A misspelt name still compiles but leaves the slot
    // unconnected. Running last also keeps these slots quiet during the build, when adding a first
    // combo box entry moves the index from -1 to 0 and emits currentIndexChanged.
    QMetaObject::connectSlotsByName(window);
}

// The outer layout runs from left to right: icon and name, spacer, title, spacer, right-hand
// column. Inner layouts are created without a parent and receive one from addLayout.
void WidgetForm::setupTitleBar()
{
    title_bar_widget = new TitleBarWidget(root_widget);
    title_bar_widget->setObjectName(QStringLiteral("title_bar_widget"));
    title_bar_widget->setGeometry(0, 0, 1280, 60);
    fix(title_bar_widget, 1280, 60);
    horizontalLayout_3 = new QHBoxLayout(title_bar_widget);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    title_bar_icon = button(title_bar_widget, horizontalLayout, "title_bar_icon");
    title_bar_name = label(title_bar_widget, "title_bar_name");
    horizontalLayout->addWidget(title_bar_name);
    horizontalLayout_3->addLayout(horizontalLayout);

    // This spacer and horizontalSpacer_2 both expand and share the free width, which holds the
    // title between the left and right groups.
    horizontalSpacer = new QSpacerItem(441, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer);
    title_bar_title = label(title_bar_widget, "title_bar_title");
    horizontalLayout_3->addWidget(title_bar_title);
    horizontalSpacer_2 = new QSpacerItem(440, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_3->addItem(horizontalSpacer_2);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    title_bar_version = label(title_bar_widget, "title_bar_version");
    QFont font;
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    title_bar_version->setFont(font);
    title_bar_version->setStyleSheet(QString());
    title_bar_version->setMargin(0);
    horizontalLayout_2->addWidget(title_bar_version);
    title_bar_language = new QComboBox(title_bar_widget);
    // The empty entries only reserve indexes 0 and 1 for retranslateUi. setItemText ignores an
    // index that does not exist, so a further language needs an entry here as well as a text
    // there.
    title_bar_language->addItem(QString());
    title_bar_language->addItem(QString());
    title_bar_language->setObjectName(QStringLiteral("title_bar_language"));
    horizontalLayout_2->addWidget(title_bar_language);
    title_bar_hide = button(title_bar_widget, horizontalLayout_2, "title_bar_hide");
    title_bar_close = button(title_bar_widget, horizontalLayout_2, "title_bar_close");
    verticalLayout->addLayout(horizontalLayout_2);
    // Takes the height left under the row, which pushes the version, language box and buttons
    // towards the top of the bar.
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    horizontalLayout_3->addLayout(verticalLayout);
}

// Buttons appear in the order of the button() calls. The expanding spacer keeps open and save at
// the left end and the drawing buttons at the right.
void WidgetForm::setupContentBar()
{
    content_bar_widget = new QWidget(content_widget);
    content_bar_widget->setObjectName(QStringLiteral("content_bar_widget"));
    content_bar_widget->setGeometry(0, 0, 1280, DrawLabel::ToolBarHeight);
    fix(content_bar_widget, 1280, DrawLabel::ToolBarHeight);
    horizontalLayout_6 = new QHBoxLayout(content_bar_widget);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    content_bar_open = button(content_bar_widget, horizontalLayout_6, "content_bar_open");
    content_bar_save = button(content_bar_widget, horizontalLayout_6, "content_bar_save");
    horizontalSpacer_3 = new QSpacerItem(184, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_6->addItem(horizontalSpacer_3);

    horizontalLayout_5 = new QHBoxLayout();
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    draw_mode_point = button(content_bar_widget, horizontalLayout_5, "draw_mode_point");
    draw_mode_line = button(content_bar_widget, horizontalLayout_5, "draw_mode_line");
    draw_mode_rect = button(content_bar_widget, horizontalLayout_5, "draw_mode_rect");
    draw_mode_oval = button(content_bar_widget, horizontalLayout_5, "draw_mode_oval");
    draw_mode_irregular = button(content_bar_widget, horizontalLayout_5, "draw_mode_irregular");
    pushButton = button(content_bar_widget, horizontalLayout_5, "pushButton");
    pushButton_2 = button(content_bar_widget, horizontalLayout_5, "pushButton_2");
    horizontalLayout_6->addLayout(horizontalLayout_5);
}

// Makes the row and its left half. The layout and label go out through the reference parameters
// into the caller's members, and the returned row serves as parent for the right item. The row
// joins the panel only in addRightItem, so the two calls belong together. The member widget must
// already exist.
QWidget *WidgetForm::addRow(const char *name, int height, const char *layoutName,
                            QHBoxLayout *&layout, QLabel *&left, const char *leftName)
{
    auto *row = new QWidget(widget);
    row->setObjectName(QString::fromLatin1(name));
    row->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Fixed, row));
    // Only the height is held; the width follows the panel.
    row->setMinimumSize(0, height);
    row->setMaximumSize(MaxSize, height);
    layout = new QHBoxLayout(row);
    layout->setObjectName(QString::fromLatin1(layoutName));
    left = label(row, leftName);
    // The label takes what the 160-pixel item leaves: at most 275 - 160 = 115 pixels, less margins
    // and spacing. Right alignment puts the key text next to its value.
    left->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Preferred, left));
    left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(left);
    return row;
}

// Completes a row begun by addRow. Each call appends its row to verticalLayout_2, so the order of
// calls is the order from top to bottom.
void WidgetForm::addRightItem(QWidget *row, QHBoxLayout *layout, QWidget *item, const char *name)
{
    item->setObjectName(QString::fromLatin1(name));
    // The cast gives null for anything but a slider. A slider keeps its own height within the row,
    // while combo boxes and value labels may stretch.
    const bool slider = qobject_cast<QSlider *>(item) != nullptr;
    item->setSizePolicy(
        policy(QSizePolicy::Fixed, slider ? QSizePolicy::Fixed : QSizePolicy::Preferred, item));
    item->setMinimumSize(160, 0);
    item->setMaximumSize(160, MaxSize);
    layout->addWidget(item);
    verticalLayout_2->addWidget(row);
}

// The panel ends at x 1000 + 275 = 1275 and y 55 + 675 = 730, 5 pixels inside content_widget on
// both sides. The member widget and verticalLayout_2 come before the first addRow, which relies on
// them.
void WidgetForm::setupMenu()
{
    content_menu = new QWidget(content_widget);
    content_menu->setObjectName(QStringLiteral("content_menu"));
    content_menu->setGeometry(1000, 55, 275, 675);
    content_menu->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, content_menu));
    content_menu->setStyleSheet(QString());

    widget = new QWidget(content_menu);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(0, 0, 275, 675);
    widget->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Expanding, widget));
    verticalLayout_2 = new QVBoxLayout(widget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // With no spacing or margins the row heights add up exactly: 40 + 45 + 45 + 6 x 40 = 370 of
    // 675 pixels, leaving 305 for device_scene_label.
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    widget_2 = addRow("widget_2", 40, "horizontalLayout_4", horizontalLayout_4,
                      device_model_fuse_label, "device_model_fuse_label");
    device_model_fuse_seekbar = new QSlider(widget_2);
    device_model_fuse_seekbar->setMaximum(100);
    device_model_fuse_seekbar->setMinimum(0);
    device_model_fuse_seekbar->setOrientation(Qt::Horizontal);
    addRightItem(widget_2, horizontalLayout_4, device_model_fuse_seekbar,
                 "device_model_fuse_seekbar");

    widget_4 = addRow("widget_4", 45, "horizontalLayout_8", horizontalLayout_8,
                      device_colorlut_label, "device_colorlut_label");
    device_colorlut = new QComboBox(widget_4);
    // The count must match the palettes array in retranslateUi. The slot for this box receives the
    // index, not the text, so the order of entries carries meaning.
    for (int i = 0; i < 5; ++i)
        device_colorlut->addItem(QString());
    addRightItem(widget_4, horizontalLayout_8, device_colorlut, "device_colorlut");

    widget_5 = addRow("widget_5", 45, "horizontalLayout_9", horizontalLayout_9,
                      device_tempunit_label, "device_tempunit_label");
    device_tempunit = new QComboBox(widget_5);
    for (int i = 0; i < 3; ++i)
        device_tempunit->addItem(QString());
    addRightItem(widget_5, horizontalLayout_9, device_tempunit, "device_tempunit");

    // The reference members bind to WidgetForm's own pointers, so an assignment through a table
    // entry sets the class member. This works on a const entry too, because const does not extend
    // to what a reference refers to.
    struct ValueRow
    {
        QWidget *&row;
        const char *name;
        QHBoxLayout *&layout;
        const char *layoutName;
        QLabel *&key;
        const char *keyName;
        QLabel *&value;
        const char *valueName;
    };
    // Table order is panel order; the numbers in the names play no part. A new entry also needs
    // its key caption in retranslateUi.
    const ValueRow rows[] = {
        {widget_3, "widget_3", horizontalLayout_7, "horizontalLayout_7", device_filename_key,
         "device_filename_key", device_filename_value, "device_filename_value"},
        {widget_6, "widget_6", horizontalLayout_10, "horizontalLayout_10", device_emissivity_key,
         "device_emissivity_key", device_emissivity_value, "device_emissivity_value"},
        {widget_7, "widget_7", horizontalLayout_11, "horizontalLayout_11", device_time_key,
         "device_time_key", device_time_value, "device_time_value"},
        {widget_8, "widget_8", horizontalLayout_12, "horizontalLayout_12", device_max_key,
         "device_max_key", device_max_value, "device_max_value"},
        {widget_9, "widget_9", horizontalLayout_13, "horizontalLayout_13", device_min_key,
         "device_min_key", device_min_value, "device_min_value"},
        {widget_10, "widget_10", horizontalLayout_14, "horizontalLayout_14", device_spot_key,
         "device_spot_key", device_spot_value, "device_spot_value"},
    };
    for (const ValueRow &r : rows) {
        // Must come first, as it sets the row and layout used below. For the first entry it fills
        // widget_3, horizontalLayout_7 and device_filename_key; the next line then fills
        // device_filename_value.
        r.row = addRow(r.name, 40, r.layoutName, r.layout, r.key, r.keyName);
        r.value = new QLabel(r.row);
        addRightItem(r.row, r.layout, r.value, r.valueName);
    }

    // Goes straight into verticalLayout_2 without a row, and takes the remaining height because
    // the rows above cannot grow.
    device_scene_label = label(widget, "device_scene_label");
    device_scene_label->setSizePolicy(
        policy(QSizePolicy::Expanding, QSizePolicy::Expanding, device_scene_label));
    device_scene_label->setMinimumSize(0, 0);
    device_scene_label->setMaximumSize(MaxSize, MaxSize);
    device_scene_label->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(device_scene_label);
}

// Ends at x 905 + 90 = 995, 5 pixels before the side panel, and shares its top and height. The
// maximum label, colour strip and minimum label are stacked in that order.
void WidgetForm::setupPaletteBar()
{
    content_corlorlut_widget = new QWidget(content_widget);
    content_corlorlut_widget->setObjectName(QStringLiteral("content_corlorlut_widget"));
    content_corlorlut_widget->setGeometry(905, 55, 90, 675);
    content_corlorlut_widget->setSizePolicy(
        policy(QSizePolicy::Fixed, QSizePolicy::Fixed, content_corlorlut_widget));
    verticalLayout_4 = new QVBoxLayout(content_corlorlut_widget);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    // A margin of -1 counts as unset, so the style decides the left and right ones.
    verticalLayout_4->setContentsMargins(-1, 10, -1, 10);

    content_corlorlut_max_label = label(content_corlorlut_widget, "content_corlorlut_max_label");
    content_corlorlut_max_label->setAlignment(Qt::AlignCenter);
    verticalLayout_4->addWidget(content_corlorlut_max_label);

    horizontalLayout_18 = new QHBoxLayout();
    horizontalLayout_18->setObjectName(QStringLiteral("horizontalLayout_18"));
    horizontalLayout_18->setContentsMargins(-1, 0, -1, -1);
    // The two fixed 25-pixel spacers keep the strip in the middle and leave it at most 90 - 50 =
    // 40 pixels, less margins and spacing.
    horizontalSpacer_4 = new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_18->addItem(horizontalSpacer_4);
    content_corlorlut_label = label(content_corlorlut_widget, "content_corlorlut_label");
    content_corlorlut_label->setSizePolicy(
        policy(QSizePolicy::Preferred, QSizePolicy::Expanding, content_corlorlut_label));
    content_corlorlut_label->setStyleSheet(QString());
    horizontalLayout_18->addWidget(content_corlorlut_label);
    horizontalSpacer_5 = new QSpacerItem(25, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout_18->addItem(horizontalSpacer_5);
    verticalLayout_4->addLayout(horizontalLayout_18);

    content_corlorlut_min_label = label(content_corlorlut_widget, "content_corlorlut_min_label");
    content_corlorlut_min_label->setAlignment(Qt::AlignCenter);
    verticalLayout_4->addWidget(content_corlorlut_min_label);
}

// Replaces captions on each call, including any set elsewhere in the meantime. The value labels,
// the scene label and the palette bar's labels are not touched.
void WidgetForm::retranslateUi(QWidget *window)
{
    window->setWindowTitle(QStringLiteral("Widget"));
    title_bar_icon->setText(QStringLiteral("PushButton"));
    title_bar_name->setText(QStringLiteral("IR Calidra"));
    title_bar_title->setText(QStringLiteral("TextLabel"));
    title_bar_version->setText(QStringLiteral("v 1.0.1.1"));
    title_bar_language->setItemText(0, QStringLiteral("中文"));
    title_bar_language->setItemText(1, QStringLiteral("English"));
    title_bar_hide->setText(QStringLiteral("PushButton"));
    title_bar_close->setText(QStringLiteral("PushButton"));
    content_bar_open->setText(QStringLiteral("打开文件"));
    content_bar_save->setText(QStringLiteral("保存"));
    draw_mode_point->setText(QStringLiteral("点"));
    draw_mode_line->setText(QStringLiteral("线"));
    draw_mode_rect->setText(QStringLiteral("矩形"));
    draw_mode_oval->setText(QStringLiteral("圆"));
    draw_mode_irregular->setText(QStringLiteral("不规则"));
    pushButton->setText(QStringLiteral("回撤"));
    pushButton_2->setText(QStringLiteral("清空"));
    device_model_fuse_label->setText(QStringLiteral("融合度："));
    device_colorlut_label->setText(QStringLiteral("调色板："));
    // These are narrow strings decoded by fromUtf8, so the compiler must store them as UTF-8.
    // Their positions are the indexes of device_colorlut.
    const char *palettes[] = {"彩虹", "铁红", "冷色", "白热", "黑热"};
    for (int i = 0; i < 5; ++i)
        device_colorlut->setItemText(i, QString::fromUtf8(palettes[i]));
    device_tempunit_label->setText(QStringLiteral("温度单位："));
    device_tempunit->setItemText(0, QStringLiteral("摄氏度(℃)"));
    device_tempunit->setItemText(1, QStringLiteral("华氏度(℉)"));
    device_tempunit->setItemText(2, QStringLiteral("开氏温标(K)"));
    device_filename_key->setText(QStringLiteral("文件名："));
    device_emissivity_key->setText(QStringLiteral("发射率："));
    device_time_key->setText(QStringLiteral("抓拍时间："));
    device_max_key->setText(QStringLiteral("最大温度："));
    device_min_key->setText(QStringLiteral("最小温度："));
    device_spot_key->setText(QStringLiteral("中心点温度："));
}
