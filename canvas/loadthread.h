#ifndef LOADTHREAD_H
#define LOADTHREAD_H

#include "loadedfile.h"

#include <QString>
#include <QThread>

// Reads one file on a thread of its own, prepares it for the canvas and
// delivers it once, usable or not.
class LoadThread : public QThread
{
    Q_OBJECT
public:
    explicit LoadThread(const QString &filePath, QObject *parent = nullptr);
    ~LoadThread() override;

signals:
    void loaded(LoadedFile file);

protected:
    void run() override;

private:
    const QString filePath;
};

#endif // LOADTHREAD_H
