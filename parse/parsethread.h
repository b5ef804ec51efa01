#ifndef PARSETHREAD_H
#define PARSETHREAD_H

#include "parseentiy.h"

#include <QString>
#include <QThread>

// Reads one file on a thread of its own and delivers the result once.
class ParseThread : public QThread
{
    Q_OBJECT
public:
    explicit ParseThread(const QString &filePath, QObject *parent = nullptr);
    ~ParseThread() override;

signals:
    void parseEntiy(ParseEntiy e);

protected:
    void run() override;

private:
    const QString filePath;
};

#endif // PARSETHREAD_H
