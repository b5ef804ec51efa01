#ifndef BATCHPROGRESS_H
#define BATCHPROGRESS_H

#include <QString>
#include <QTextStream>

// How far a batch has got, on stderr: a bar redrawn in place on a terminal,
// a plain line every so often otherwise (a log, a cluster job's output), or
// nothing. Lines about single files are always written, apart from the bar.
class BatchProgress
{
public:
    enum class Style { Quiet, Bar, Lines };

    struct Counts
    {
        int done = 0;
        int usable = 0; // of them; with the ones already complete
        int unusable = 0;
        int complete = 0; // usable ones whose outputs were there already
    };

    static constexpr qint64 BarPeriodMs = 200;
    static constexpr qint64 LinePeriodMs = 10000;

    BatchProgress(QTextStream &err, Style style);

    // A new stage of the batch: what it does and how many files it takes.
    void start(const QString &stage, int total);
    // The counts at elapsedMs into the stage; written when due.
    void update(const Counts &counts, qint64 elapsedMs);
    // A line of its own about one file.
    void message(const QString &line);
    // The stage's end: the bar in its last state, then closing (if any) as
    // a line of its own.
    void finish(const Counts &counts, qint64 elapsedMs, const QString &closing);

    // "120 of 300 files, 14.2 files/s, 0:13 left, 118 usable, 2 unusable".
    static QString describe(const Counts &counts, int total, qint64 elapsedMs);
    static QString bar(const Counts &counts, int total, qint64 elapsedMs);
    // m:ss, or h:mm:ss from an hour on.
    static QString duration(qint64 seconds);

private:
    void drawBar(const Counts &counts, qint64 elapsedMs);
    void clearBar();

    QTextStream &err;
    Style style;
    QString stage;
    int total = 0;
    qint64 lastDrawn = -1;
    bool barShown = false;
};

#endif // BATCHPROGRESS_H
