/*
 * Starts worker threads, counts those still running and deletes the finished ones at the end of
 * the program. start lists each thread through a QPointer, which turns null once the thread
 * deletes itself.
 */
#include "detachedthreads.h"

#include <QList>
#include <QPointer>
#include <QThread>
#include <atomic>

namespace {

std::atomic<int> runningCount{0};

// Touched on the interface thread only.
QList<QPointer<QThread>> &started()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

} // namespace

void DetachedThreads::start(QThread *thread)
{
    started().removeAll(QPointer<QThread>());
    started().append(thread);
    // Counted before the thread starts, so its countdown cannot come first.
    ++runningCount;
    // Counted down on the worker itself, as its last signal goes out.
    QObject::connect(
        thread, &QThread::finished, thread, [] { --runningCount; }, Qt::DirectConnection);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

int DetachedThreads::running()
{
    return runningCount.load();
}

bool DetachedThreads::settle()
{
    // Works on a copy, because the loop puts unfinished threads back into the emptied list.
    const QList<QPointer<QThread>> threads = started();
    started().clear();
    for (const QPointer<QThread> &thread : threads) {
        if (!thread)
            continue;
        if (!thread->isFinished()) {
            started().append(thread);
            continue;
        }
        thread->wait();
        delete thread.data();
    }
    return started().isEmpty();
}
