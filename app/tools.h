/*
 * Declares static styling helpers that work on widgets the caller owns.
 */
#ifndef TOOLS_H
#define TOOLS_H

#include <QObject>
#include <QPixmap>
#include <QString>

// Forward declarations are enough for pointers and spare including files the widget headers.
class QComboBox;
class QLabel;
class QPushButton;

// Style-sheet helpers shared by the window's buttons, labels and combo boxes.
class Tools : public QObject
{
    Q_OBJECT
public:
    // Deriving from QObject does not make it an object to create; call the functions directly.
    Tools() = delete;

    static void setButtonIcon(QPushButton *button, const QPixmap &pixmap, int width, int height);
    static void setButtonIcon(QPushButton *button, const QPixmap &pixmap);
    static void setLabelStyle(QLabel *label, int fontSize, const QString &color, bool bold);
    static void setComboBoxStyle(QComboBox *combo);
    static void setTitleComboBoxStyle(QComboBox *combo);
};

#endif // TOOLS_H
