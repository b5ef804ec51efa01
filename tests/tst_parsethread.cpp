/*
 * Runs ParseThread on files in a temporary directory and checks how its result reaches a receiver
 * on the test's own thread. Two threads read the same path at once, their records are collected
 * through queued signals, and each is compared with a direct ParseTools::parseFile call. A second
 * test deletes the owner right after the start of a long read.
 */
#include "fixturefile.h"
#include "parsethread.h"
#include "parsetools.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Receives on the interface thread, as the canvas does.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<ParseEntiy> received;
    // Grows in step with received: entry n is the thread on which record n arrived.
    QList<QThread *> threads;
public slots:
    void take(ParseEntiy e)
    {
        received << e;
        threads << QThread::currentThread();
    }
};

class TestParseThread : public QObject
{
    Q_OBJECT
private slots:
    void deliversOnceAcrossThreads_data();
    void deliversOnceAcrossThreads();
    void destructionWaitsForARunningRead();

private:
    QTemporaryDir dir;
};

void TestParseThread::deliversOnceAcrossThreads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("complete") << FixtureFile::complete() << true;
    // Losing the last 30 bytes damages only the device block, which isValid() does not look at.
    QTest::newRow("broken device block")
        << FixtureFile::complete().left(FixtureFile::complete().size() - 30) << true;
    // Empty bytes make the test use a path that was never written; even then a record must be
    // delivered.
    QTest::newRow("missing file") << QByteArray() << false;
}

void TestParseThread::deliversOnceAcrossThreads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    const QString path = bytes.isEmpty()
                             ? dir.filePath("missing.jpg")
                             : FixtureFile::write(dir.path(), QTest::currentDataTag(), bytes);

    Receiver receiver;
    // Several constructions register the type again, harmlessly.
    auto *first = new ParseThread(path, &receiver);
    auto *second = new ParseThread(path, &receiver);
    connect(first, &ParseThread::parseEntiy, &receiver, &Receiver::take);
    connect(second, &ParseThread::parseEntiy, &receiver, &Receiver::take);
    QSignalSpy finished(second, &QThread::finished);
    first->start(QThread::InheritPriority);
    second->start(QThread::InheritPriority);
    // Spins the event loop while waiting. Blocking in wait() alone would never run the queued
    // slots.
    QTRY_COMPARE(receiver.received.size(), 2);
    first->wait();
    second->wait();
    // Both threads have ended, so a surplus emission would already be queued; delivering it here
    // would push the count past 2.
    QCoreApplication::processEvents();
    QCOMPARE(receiver.received.size(), 2);
    QCOMPARE(receiver.threads.at(0), QThread::currentThread());

    // Deleted before the comparison, so the records cannot lean on the threads that made them.
    delete first;
    delete second;
    // The delivered record is self-contained and equals the reader's result.
    const ParseEntiy expected = ParseTools::parseFile(path);
    for (const ParseEntiy &e : receiver.received) {
        QCOMPARE(e.isValid(), valid);
        QCOMPARE(e.tempData, expected.tempData);
        QCOMPARE(e.greyData, expected.greyData);
        QCOMPARE(e.thermalImage, expected.thermalImage);
        QCOMPARE(e.cameraImage, expected.cameraImage);
        QCOMPARE(e.info.infoLength, expected.info.infoLength);
        QCOMPARE(e.info.captureTime, expected.info.captureTime);
    }
}

void TestParseThread::destructionWaitsForARunningRead()
{
    // A file large enough to be still in the reader when the owner goes.
    QByteArray big = FixtureFile::jpeg(16, 40) + FixtureFile::header(1000, 2000) +
                     QByteArray(4000000, '\x01') + FixtureFile::header(4, 3) +
                     FixtureFile::grey(4, 3) + FixtureFile::i32(4);
    const QString path = FixtureFile::write(dir.path(), "big.jpg", big);
    auto *owner = new QObject;
    auto *thread = new ParseThread(path, owner);
    thread->start(QThread::InheritPriority);
    delete owner; // must not abort on a running thread
    // Getting here is the check: Qt ends the process when a QThread object is destroyed while its
    // thread still runs.
    QVERIFY(true);
}

QTEST_GUILESS_MAIN(TestParseThread)
#include "tst_parsethread.moc"
