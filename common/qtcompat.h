#ifndef QTCOMPAT_H
#define QTCOMPAT_H

#include <QImageReader>
#include <QMouseEvent>
#include <QPoint>
#include <QtGlobal>

// The calls that are spelt differently in Qt 5.15 and Qt 6 and give the same
// result on both. This is the one place that asks for QT_VERSION; where the
// two versions give different results, the code does the work itself instead.
namespace QtCompat {

// Mouse position in widget and in screen pixels, rounded to the nearest pixel
// as Qt 5's pos() and globalPos() round.
inline QPoint eventPos(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

inline QPoint eventGlobalPos(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->globalPosition().toPoint();
#else
    return event->globalPos();
#endif
}

// The largest picture, in MiB, that image readers of this process decode; 0
// for no limit. Qt 6 refuses pictures above 128 MiB by default, Qt 5 has no
// such limit.
inline void setImageAllocationLimit(int mebibytes)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QImageReader::setAllocationLimit(mebibytes);
#else
    Q_UNUSED(mebibytes);
#endif
}

} // namespace QtCompat

#endif // QTCOMPAT_H
