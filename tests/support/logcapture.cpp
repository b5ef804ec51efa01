/*
 * Keeps a stack of captures linked through outer, with current as the newest, and installs one
 * static Qt message handler that appends debug text to it. captureMutex guards current and the
 * captured lists, since messages may arrive from other threads.
 */
#include "logcapture.h"

#include <QMutex>
#include <QRegularExpression>

namespace {

QMutex captureMutex;
LogCapture *current = nullptr;

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&captureMutex);
    outer = current;
    current = this;
    previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    QMutexLocker lock(&captureMutex);
    qInstallMessageHandler(previous);
    // Makes the enclosing capture collect again, so captures must be destroyed newest first.
    current = outer;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker lock(&captureMutex);
    if (type == QtDebugMsg && current) {
        current->captured.append(message);
        return;
    }
    const QtMessageHandler next = current ? current->previous : nullptr;
    // next runs outside the lock, so it cannot block on captureMutex held by this thread.
    lock.unlock();
    if (next) // qInstallMessageHandler hands back the default handler, never null
        next(type, context, message);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    return captured;
}

QStringList LogCapture::messages() const
{
    // Turns "[ a.cpp 12 ] ready" into "ready".
    static const QRegularExpression prefix(QStringLiteral("^\\[ \\S+ \\d+ \\] "));
    QStringList out;
    for (QString line : lines())
        out << line.remove(prefix);
    return out;
}

void LogCapture::clear()
{
    QMutexLocker lock(&captureMutex);
    captured.clear();
}
