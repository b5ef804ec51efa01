#ifndef WIDGET_H
#define WIDGET_H

#include <QWidget>

// The main window: frameless, fixed at 1280 x 800.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;
};

#endif // WIDGET_H
