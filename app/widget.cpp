#include "widget.h"

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Widget"));
    resize(1280, 800);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(1280, 800);
    setMaximumSize(1280, 800);
    setWindowTitle(QStringLiteral("IR Calidra"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

Widget::~Widget() = default;
