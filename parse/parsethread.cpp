#include "parsethread.h"

#include "parsetools.h"

ParseThread::ParseThread(const QString &filePath, QObject *parent)
    : QThread(parent), filePath(filePath)
{
    // Queued delivery copies the record through the meta-type system.
    qRegisterMetaType<ParseEntiy>("ParseEntiy");
}

ParseThread::~ParseThread()
{
    // A window closed during a read must not destroy a running thread.
    wait();
}

void ParseThread::run()
{
    const ParseEntiy result = ParseTools::parseFile(filePath);
    emit parseEntiy(result);
}
