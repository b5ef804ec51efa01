#include "loadthread.h"

#include "parsetools.h"

LoadThread::LoadThread(const QString &filePath, const QSize &area, QObject *parent)
    : QThread(parent), filePath(filePath), area(area)
{
    // Queued delivery copies the record through the meta-type system.
    qRegisterMetaType<LoadedFile>("LoadedFile");
}

LoadThread::~LoadThread()
{
    // Never destroy a running thread; detached workers are deleted only once
    // they have finished, so this does not wait for them.
    wait();
}

void LoadThread::run()
{
    emit loaded(LoadedFile::prepare(ParseTools::parseFile(filePath), area));
}
