/*
 * Applies the look of buttons, labels and combo boxes through style sheets. Each helper replaces
 * the widget's whole sheet, so rules added earlier are lost and extra ones must be appended after
 * the call.
 */
#include "tools.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>

void Tools::setButtonIcon(QPushButton *button, const QPixmap &pixmap, int width, int height)
{
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px}"));
    button->setText(QString());
    button->setIcon(QIcon(pixmap));
    button->setIconSize(QSize(width, height));
}

void Tools::setButtonIcon(QPushButton *button, const QPixmap &pixmap)
{
    setButtonIcon(button, pixmap, 18, 18);
}

void Tools::setLabelStyle(QLabel *label, int fontSize, const QString &color, bool bold)
{
    // The number fills %1, then both strings fill %2 and %3 together: 14, "#ffffff" and false give
    // "font-size: 14px;color: #ffffff;font-weight: normal".
    label->setStyleSheet(QStringLiteral("QLabel{font-size: %1px;color: %2;font-weight: %3}")
                             .arg(fontSize)
                             .arg(color, bold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

void Tools::setComboBoxStyle(QComboBox *combo)
{
    combo->setStyleSheet(QStringLiteral(
        "QComboBox{color: #ffffff;font-size: 14px;border: 1px solid #dddddd;border-radius: "
        "2px;padding-left: 4px;min-height: 30px;}"
        "QComboBox QAbstractItemView{background-color: #ffffff;}"
        "QComboBox QAbstractItemView::item{min-height: 30px;font-size: 14px;color: #000000;}"));
    // A plain list view lets the item rules of the sheet apply.
    combo->setView(new QListView());
}

void Tools::setTitleComboBoxStyle(QComboBox *combo)
{
    combo->setStyleSheet(QStringLiteral(
        "QComboBox{color: #dddddd;border: 1px solid #dddddd;border-radius: 2px;padding-left: "
        "4px;min-height: 15px;}"
        "QComboBox QAbstractItemView{background-color: #ffffff;}"
        "QComboBox QAbstractItemView::item{min-height: 15px;color: #000000;}"));
    // As in setComboBoxStyle, the new view makes the item height of 15px take effect; the combo
    // box takes ownership of it.
    combo->setView(new QListView());
}
