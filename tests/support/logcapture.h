#ifndef LOGCAPTURE_H
#define LOGCAPTURE_H

#include <QStringList>
#include <QtGlobal>

// Collects the debug lines written, from any thread, while it lives; other
// messages go on to the handler that was installed before. Captures nest: the
// newest one collects.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Whole lines, "[ file line ]" prefix included.
    QStringList lines() const;
    // Lines without their "[ file line ]" prefix.
    QStringList messages() const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    LogCapture *outer;
    QtMessageHandler previous;
    QStringList captured;
};

#endif // LOGCAPTURE_H
