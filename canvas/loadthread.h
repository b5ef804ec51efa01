#ifndef LOADTHREAD_H
#define LOADTHREAD_H

#include "loadedfile.h"

#include <QSize>
#include <QString>
#include <QThread>

// Reads one file on a thread of its own, prepares it for the canvas and
// delivers it once, usable or not.
class LoadThread : public QThread
{
    Q_OBJECT
public:
    // With the canvas area known, the first picture is rendered here too.
    explicit LoadThread(const QString &filePath, const QSize &area = QSize(),
                        QObject *parent = nullptr);
    ~LoadThread() override;

signals:
    void loaded(LoadedFile file);

protected:
    void run() override;

private:
    const QString filePath;
    const QSize area;
};

#endif // LOADTHREAD_H
