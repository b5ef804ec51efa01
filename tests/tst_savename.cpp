/*
 * Checks the file name proposed from a device's text and a moment in time: the text, with
 * characters unfit for a file name replaced, followed by a time stamp and .jpg.
 */
#include "savename.h"

#include <QtTest>

class TestSaveName : public QObject
{
    Q_OBJECT
private slots:
    void propose_data();
    void propose();
};

void TestSaveName::propose_data()
{
    QTest::addColumn<QString>("deviceText");
    QTest::addColumn<QString>("expected");
    // Matches the fixed moment built in propose(), with every part padded: month 5 gives 05 and 42
    // milliseconds give 042.
    const QString stamp = "-2024-05-01 13-07-09-042.jpg";
    QTest::newRow("plain") << "ABC"
                           << "ABC" + stamp;
    // With no device text the name starts at the stamp's own dash.
    QTest::newRow("empty") << "" << stamp;
    // Each slash becomes one underscore while dots stay, so the result cannot climb out of a
    // directory.
    QTest::newRow("path separators") << "../../etc/cron.d"
                                     << ".._.._etc_cron.d" + stamp;
    QTest::newRow("backslash and drive") << "C:\\Windows\\x"
                                         << "C__Windows_x" + stamp;
    QTest::newRow("windows-forbidden") << "a*b?c\"d<e>f|g"
                                       << "a_b_c_d_e_f_g" + stamp;
    // One underscore per character: \x01, tab and \x7F give three.
    QTest::newRow("control characters") << QString("cam\x01\t\x7F") << "cam___" + stamp;
    QTest::newRow("other scripts stay")
        << QString::fromUtf8("热像仪 T3") << QString::fromUtf8("热像仪 T3") + stamp;
}

void TestSaveName::propose()
{
    QFETCH(QString, deviceText);
    QFETCH(QString, expected);
    const QDateTime when(QDate(2024, 5, 1), QTime(13, 7, 9, 42));
    QCOMPARE(SaveName::propose(deviceText, when), expected);
}

QTEST_GUILESS_MAIN(TestSaveName)
#include "tst_savename.moc"
