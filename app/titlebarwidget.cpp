#include "titlebarwidget.h"

#include <QMouseEvent>

TitleBarWidget::TitleBarWidget(QWidget *parent) : QWidget(parent) {}

void TitleBarWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    lastX = event->globalPos().x();
    lastY = event->globalPos().y();
    pressed = true;
}

void TitleBarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed = false;
}

void TitleBarWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed)
        return;
    const QPoint global = event->globalPos();
    emit move2Point(global.x() - lastX, global.y() - lastY);
    lastX = global.x();
    lastY = global.y();
}
