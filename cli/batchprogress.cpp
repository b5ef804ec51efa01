/*
 * Reports progress on one text stream, as a bar or as lines held back by a minimum period. A stage
 * begins with start, which resets the timer; update then draws when the period has passed, and
 * finish draws the bar's last state regardless of it. Elapsed times come from the caller and count
 * from the start of the stage. The barShown flag records that the cursor stands on a drawn bar,
 * which has to be erased before a message is written.
 */
#include "batchprogress.h"

#include <cmath>

namespace {

constexpr int BarWidth = 24;
const char *const Prefix = "calidra-cli batch: ";

double filesPerSecond(int done, qint64 elapsedMs)
{
    // A rate of 0 stands for "not known yet", which describe shows as "-:--"; it also avoids
    // dividing by zero there.
    return elapsedMs > 0 ? done * 1000.0 / elapsedMs : 0.0;
}

} // namespace

BatchProgress::BatchProgress(QTextStream &err, Style style) : err(err), style(style) {}

void BatchProgress::start(const QString &stageName, int files)
{
    stage = stageName;
    total = files;
    // A bar shows at once; the first plain line waits a period, so that a short
    // batch says only how it ended.
    lastDrawn = style == Style::Lines ? 0 : -1;
}

QString BatchProgress::duration(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    // 3725 seconds are 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05"; 65 seconds
    // are shown as "1:05".
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    const QString tail = QStringLiteral("%1:%2")
                             .arg(m, h > 0 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QStringLiteral("%1:%2").arg(h).arg(tail) : tail;
}

QString BatchProgress::describe(const Counts &counts, int total, qint64 elapsedMs)
{
    const double rate = filesPerSecond(counts.done, elapsedMs);
    // With 120 of 300 files done after 10000 ms the rate is 12.0, and 180 / 12 gives "0:15".
    // Rounding up keeps the display from saying 0:00 while files remain.
    const QString left = rate > 0.0 ? duration(qint64(std::ceil((total - counts.done) / rate)))
                                    : QStringLiteral("-:--");
    return QStringLiteral("%1 of %2 files, %3 files/s, %4 left, %5 usable, %6 unusable")
        .arg(counts.done)
        .arg(total)
        .arg(rate, 0, 'f', 1)
        .arg(left)
        .arg(counts.usable)
        .arg(counts.unusable);
}

QString BatchProgress::bar(const Counts &counts, int total, qint64 elapsedMs)
{
    // 120 of 300 files give 24 * 120 / 300 = 9 marks and 15 dashes. The product is taken in 64
    // bits so that a large count cannot overflow, and a stage without files shows a full bar.
    const int filled = total > 0 ? int(qint64(BarWidth) * counts.done / total) : BarWidth;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
           QString(BarWidth - filled, QLatin1Char('-')) + QStringLiteral("] ") +
           describe(counts, total, elapsedMs);
}

void BatchProgress::update(const Counts &counts, qint64 elapsedMs)
{
    const qint64 period = style == Style::Bar ? BarPeriodMs : LinePeriodMs;
    // A negative lastDrawn means nothing has been drawn in this stage, so a bar appears on the
    // first call; Lines starts from 0 and waits until 10000 ms.
    if (style == Style::Quiet || (lastDrawn >= 0 && elapsedMs - lastDrawn < period))
        return;
    lastDrawn = elapsedMs;
    if (style == Style::Bar) {
        drawBar(counts, elapsedMs);
    } else {
        err << Prefix << stage << ": " << describe(counts, total, elapsedMs) << "\n";
        err.flush();
    }
}

void BatchProgress::message(const QString &line)
{
    clearBar();
    err << line << "\n";
    err.flush();
}

void BatchProgress::finish(const Counts &counts, qint64 elapsedMs, const QString &closing)
{
    if (style == Style::Quiet)
        return;
    if (style == Style::Bar) {
        drawBar(counts, elapsedMs);
        // Leaves the finished bar on screen and moves below it, so clearing the flag keeps a later
        // message from erasing the wrong line.
        err << "\n";
        barShown = false;
    }
    if (!closing.isEmpty())
        err << Prefix << closing << "\n";
    err.flush();
}

void BatchProgress::drawBar(const Counts &counts, qint64 elapsedMs)
{
    // Back to the line's start, and erase what a longer line left there.
    err << "\r" << stage << " " << bar(counts, total, elapsedMs) << "\x1b[K";
    err.flush();
    barShown = true;
}

void BatchProgress::clearBar()
{
    if (barShown) {
        err << "\r\x1b[K";
        barShown = false;
    }
}
