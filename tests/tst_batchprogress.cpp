// The progress of a batch: the bar redrawn in place on a terminal, a plain
// line every so often otherwise, nothing with --quiet; lines about single
// files always, apart from the bar.

#include "batchprogress.h"

#include <QtTest>

namespace {

// Builds one snapshot of the tallies. The elapsed time is not part of it: each call under test
// takes it as an argument, so these tests run without a clock or any waiting.
BatchProgress::Counts counts(int done, int usable, int unusable, int complete = 0)
{
    BatchProgress::Counts c;
    c.done = done;
    c.usable = usable;
    c.unusable = unusable;
    c.complete = complete;
    return c;
}

} // namespace

// The static helpers duration, describe and bar are checked first, then one object in each of its
// three styles. The object writes to a QTextStream over a QString, so clearing that string between
// steps isolates what the next call prints.
class TestBatchProgress : public QObject
{
    Q_OBJECT

private slots:
    void durations_data();
    void durations();
    void describes();
    void barOnTerminal();
    void periodicLines();
    void quiet();
};

void TestBatchProgress::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << QStringLiteral("0:00");
    QTest::newRow("seconds") << qint64(7) << QStringLiteral("0:07");
    QTest::newRow("minutes") << qint64(754) << QStringLiteral("12:34");
    QTest::newRow("an hour") << qint64(3600) << QStringLiteral("1:00:00");
    // Hours are not folded into days: 90061 = 25 * 3600 + 1 * 60 + 1. Minutes get a leading zero
    // only once there is an hour part.
    QTest::newRow("a day and more") << qint64(90061) << QStringLiteral("25:01:01");
}

void TestBatchProgress::durations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(BatchProgress::duration(seconds), text);
}

void TestBatchProgress::describes()
{
    // 120 files in 8000 ms make 15.0 a second, so the remaining 180 need 12 s.
    QCOMPARE(BatchProgress::describe(counts(120, 118, 2), 300, 8000),
             QStringLiteral("120 of 300 files, 15.0 files/s, 0:12 left, 118 usable, 2 unusable"));
    // With nothing done there is no rate to divide by, so the time left is shown as dashes.
    QCOMPARE(BatchProgress::describe(counts(0, 0, 0), 300, 0),
             QStringLiteral("0 of 300 files, 0.0 files/s, -:-- left, 0 usable, 0 unusable"));
    // Half of 300 fills 12 of the 24 cells.
    QCOMPARE(BatchProgress::bar(counts(150, 150, 0), 300, 10000),
             QStringLiteral("[############------------] 150 of 300 files, 15.0 files/s, 0:10 "
                            "left, 150 usable, 0 unusable"));
    // An empty batch counts as finished: a total of zero must give a full bar, not a division by
    // zero.
    QVERIFY(BatchProgress::bar(counts(0, 0, 0), 0, 0).startsWith("[########################]"));
}

// Redrawn from the line's start at most every BarPeriodMs; a file's line
// first erases the bar; the end leaves the bar and a closing line.
void TestBatchProgress::barOnTerminal()
{
    QString text;
    QTextStream err(&text);
    BatchProgress progress(err, BatchProgress::Style::Bar);
    progress.start(QStringLiteral("rendering"), 4);
    // The first update draws at once, even at time 0.
    progress.update(counts(0, 0, 0), 0);
    QCOMPARE(text, QStringLiteral("\rrendering [------------------------] 0 of 4 files, 0.0 "
                                  "files/s, -:-- left, 0 usable, 0 unusable\x1b[K"));
    text.clear();
    progress.update(counts(1, 1, 0), BatchProgress::BarPeriodMs - 1);
    QCOMPARE(text, QString());
    // The suppressed update must not restart the period, so a full one after the first drawing is
    // enough. One of 4 files fills 6 of 24 cells.
    progress.update(counts(1, 1, 0), BatchProgress::BarPeriodMs);
    QVERIFY(text.startsWith("\rrendering [######------------------] 1 of 4"));
    text.clear();
    progress.message(QStringLiteral("calidra-cli batch: x.jpg: not a JPEG file"));
    QCOMPARE(text, QStringLiteral("\r\x1b[Kcalidra-cli batch: x.jpg: not a JPEG file\n"));
    text.clear();
    // The previous message already removed the bar and no update has redrawn it, so no erase
    // sequence comes first.
    progress.message(QStringLiteral("second"));
    QCOMPARE(text, QStringLiteral("second\n"));
    text.clear();
    progress.finish(counts(4, 3, 1, 2), 1000, QStringLiteral("4 files"));
    QVERIFY(text.startsWith("\rrendering [########################] 4 of 4 files, 4.0 files/s"));
    QVERIFY(text.endsWith("\x1b[K\ncalidra-cli batch: 4 files\n"));
}

// Not a terminal: no carriage returns; the first line after a full period,
// then one a period, and the closing line.
void TestBatchProgress::periodicLines()
{
    QString text;
    QTextStream err(&text);
    BatchProgress progress(err, BatchProgress::Style::Lines);
    progress.start(QStringLiteral("rendering"), 300);
    const qint64 period = BatchProgress::LinePeriodMs;
    progress.update(counts(1, 1, 0), 0);
    progress.update(counts(20, 20, 0), period - 1);
    QCOMPARE(text, QString());
    // The expected text ties LinePeriodMs to 10 s: 30 files at 3.0 a second, and 270 left take 90
    // s, or 1:30. Changing the constant means changing this string.
    progress.update(counts(30, 29, 1), period);
    QCOMPARE(text, QStringLiteral("calidra-cli batch: rendering: 30 of 300 files, 3.0 files/s, "
                                  "1:30 left, 29 usable, 1 unusable\n"));
    progress.update(counts(40, 39, 1), period + period / 2);
    // Half a period after the last line prints nothing; this update, a full period after it,
    // brings the second newline.
    progress.update(counts(60, 59, 1), 2 * period);
    QCOMPARE(text.count(QLatin1Char('\n')), 2);
    progress.message(QStringLiteral("a file"));
    // Three periods have passed since the last progress line, yet only the closing line may follow
    // the message.
    progress.finish(counts(300, 299, 1), 5 * period, QStringLiteral("300 files"));
    QVERIFY(text.endsWith("a file\ncalidra-cli batch: 300 files\n"));
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

void TestBatchProgress::quiet()
{
    QString text;
    QTextStream err(&text);
    BatchProgress progress(err, BatchProgress::Style::Quiet);
    progress.start(QStringLiteral("rendering"), 3);
    progress.update(counts(1, 1, 0), 0);
    // Late enough for a periodic line in the Lines style, but still silent here, as is the closing
    // line of finish.
    progress.update(counts(2, 2, 0), 100000);
    progress.finish(counts(3, 2, 1), 200000, QStringLiteral("3 files"));
    QCOMPARE(text, QString());
    progress.message(QStringLiteral("calidra-cli batch: y.jpg: empty file"));
    QCOMPARE(text, QStringLiteral("calidra-cli batch: y.jpg: empty file\n"));
}

QTEST_GUILESS_MAIN(TestBatchProgress)
#include "tst_batchprogress.moc"
