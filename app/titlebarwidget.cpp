/*
 * Turns a left-button drag into a stream of small offsets, sent by move2Point.
 */
#include "titlebarwidget.h"

#include "qtcompat.h"

#include <QMouseEvent>

TitleBarWidget::TitleBarWidget(QWidget *parent) : QWidget(parent) {}

void TitleBarWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global coordinates, because local ones would shift with the moving window.
    const QPoint global = QtCompat::eventGlobalPos(event);
    lastX = global.x();
    lastY = global.y();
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
    const QPoint global = QtCompat::eventGlobalPos(event);
    emit move2Point(global.x() - lastX, global.y() - lastY);
    // Each signal carries only the latest step: x going 100, 105, 112 emits 5, then 7.
    lastX = global.x();
    lastY = global.y();
}
