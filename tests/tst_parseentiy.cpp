/*
 * Checks the record type that the parser fills: what a fresh one holds, when isValid() accepts it,
 * and what copying carries over. The validity rows start from one usable record and spoil a single
 * part at a time, so a wrong verdict points at that part. The copy test fills the source with
 * distinct values and runs one shared check on both a copy-constructed and an assigned record.
 */
#include "parseentiy.h"

#include <QtTest>

namespace {

// Accepted by isValid() only when tempBytes is 2 * tw * th with both sides above zero. The grey
// part is fixed at 2 x 2 with one byte per pixel, 4 bytes, so the temperature arguments alone
// decide the verdict.
ParseEntiy usable(int tw, int th, int tempBytes)
{
    ParseEntiy e;
    e.thermalImage = QImage(4, 4, QImage::Format_RGB32);
    e.tempWidth = tw;
    e.tempHeight = th;
    e.tempData = QByteArray(tempBytes, '\0');
    e.greyWidth = 2;
    e.greyHeight = 2;
    e.greyData = QByteArray(4, '\0');
    return e;
}

} // namespace

// Qt Test takes a slot ending in _data as the source of rows for the slot named without that
// ending.
class TestParseEntiy : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void validity_data();
    void validity();
    void copiesEveryMemberButNotTheObjectPart();
};

void TestParseEntiy::defaults()
{
    const ParseEntiy e;
    QVERIFY(!e.isValid());
    QVERIFY(e.thermalImage.isNull());
    QVERIFY(e.cameraImage.isNull());
    QCOMPARE(e.tempWidth + e.tempHeight + e.greyWidth + e.greyHeight, 0);
    QVERIFY(e.tempData.isEmpty() && e.greyData.isEmpty());
    QCOMPARE(e.info.infoLength, 0);
    QVERIFY(e.info.infoText1.isEmpty() && e.info.captureTime.isEmpty());
    QCOMPARE(e.info.emissivity, 0u);
    // A fresh record holds 0 here, while parsing an empty device body gives 100.
    QCOMPARE(e.info.fuseRate, 0);
    QCOMPARE(e.info.feat.maxPoint.temp, 0);
}

void TestParseEntiy::validity_data()
{
    // Whole records travel as test data, so ParseEntiy must stay copyable and known to the
    // meta-type system.
    QTest::addColumn<ParseEntiy>("entiy");
    QTest::addColumn<bool>("valid");

    // Two bytes per point: 2 x 2 x 2 = 8.
    QTest::newRow("2 x 2, 8 bytes") << usable(2, 2, 8) << true;
    QTest::newRow("2 x 2, 7 bytes") << usable(2, 2, 7) << false;
    // Needed and given size are both 0 here, so the zero width itself must cause the rejection.
    QTest::newRow("0 x 2") << usable(0, 2, 0) << false;
    // 2 x 65535 x 65535 wraps to a small 32-bit number; it must not match.
    QTest::newRow("65535 x 65535, short") << usable(65535, 65535, 8) << false;
    QTest::newRow("65535 x 65535, wrapped size")
        << usable(65535, 65535, int(quint32(2ull * 65535 * 65535))) << false;

    ParseEntiy noPicture = usable(2, 2, 8);
    noPicture.thermalImage = QImage();
    QTest::newRow("no picture") << noPicture << false;

    // Leaves 3 of the 4 grey bytes; the grey size has to match as well.
    ParseEntiy greyShort = usable(2, 2, 8);
    greyShort.greyData.chop(1);
    QTest::newRow("grey short") << greyShort << false;

    ParseEntiy withPhoto = usable(2, 2, 8);
    withPhoto.cameraImage = QImage(3, 3, QImage::Format_RGB32);
    withPhoto.info.infoLength = 104;
    QTest::newRow("photo and info play no part") << withPhoto << true;
}

void TestParseEntiy::validity()
{
    QFETCH(ParseEntiy, entiy);
    QFETCH(bool, valid);
    QCOMPARE(entiy.isValid(), valid);
}

void TestParseEntiy::copiesEveryMemberButNotTheObjectPart()
{
    // Declared before its child so that the child is destroyed first. In the other order the owner
    // would delete an object on the stack.
    QObject owner;
    ParseEntiy source(&owner);
    source.setObjectName("source");
    source.thermalImage = QImage(5, 6, QImage::Format_RGB32);
    source.cameraImage = QImage(7, 8, QImage::Format_RGB32);
    source.tempWidth = 2;
    source.tempHeight = 3;
    // 12 is 2 x 2 x 3 and the grey 20 is 4 x 5, so the sizes stay consistent while no two
    // dimensions are equal and a swap would show.
    source.tempData = QByteArray(12, 'a');
    source.greyWidth = 4;
    source.greyHeight = 5;
    source.greyData = QByteArray(20, 'b');
    IrInfo &i = source.info;
    i.infoLength = 104;
    i.infoText1 = "one";
    i.infoText2 = "two";
    i.captureTime = "2026-01-02 03:04:05";
    i.feat.spotPoint.x = 1;
    i.feat.spotPoint.y = 2;
    i.feat.spotPoint.temp = 3;
    i.feat.maxPoint.x = 4;
    i.feat.maxPoint.y = 5;
    i.feat.maxPoint.temp = 6;
    i.feat.minPoint.x = 7;
    i.feat.minPoint.y = 8;
    i.feat.minPoint.temp = -9;
    i.emissivity = 95;
    i.colorLut = 3;
    i.deviceUnit = 1;
    i.fuseRate = 40;
    source.failure = "grey image of 4294836225 bytes is more than one section can hold";

    // A failing QCOMPARE returns from this lambda only; the test is marked as failed but its later
    // lines still run.
    auto check = [&](const ParseEntiy &c) {
        QCOMPARE(c.failure, source.failure);
        QCOMPARE(c.thermalImage.size(), QSize(5, 6));
        QCOMPARE(c.cameraImage.size(), QSize(7, 8));
        QCOMPARE(c.tempWidth, 2);
        QCOMPARE(c.tempHeight, 3);
        QCOMPARE(c.tempData, source.tempData);
        // Shared, not duplicated.
        QCOMPARE(c.tempData.constData(), source.tempData.constData());
        QCOMPARE(c.greyWidth, 4);
        QCOMPARE(c.greyHeight, 5);
        QCOMPARE(c.greyData, source.greyData);
        const IrInfo &ci = c.info;
        QCOMPARE(ci.infoLength, 104);
        QCOMPARE(ci.infoText1, QString("one"));
        QCOMPARE(ci.infoText2, QString("two"));
        QCOMPARE(ci.captureTime, i.captureTime);
        QCOMPARE(int(ci.feat.spotPoint.x), 1);
        QCOMPARE(int(ci.feat.spotPoint.y), 2);
        QCOMPARE(ci.feat.spotPoint.temp, 3);
        QCOMPARE(int(ci.feat.maxPoint.x), 4);
        QCOMPARE(int(ci.feat.maxPoint.y), 5);
        QCOMPARE(ci.feat.maxPoint.temp, 6);
        QCOMPARE(int(ci.feat.minPoint.x), 7);
        QCOMPARE(int(ci.feat.minPoint.y), 8);
        QCOMPARE(ci.feat.minPoint.temp, -9);
        QCOMPARE(ci.emissivity, 95u);
        QCOMPARE(ci.colorLut, 3);
        QCOMPARE(ci.deviceUnit, 1);
        QCOMPARE(ci.fuseRate, 40);
    };

    const ParseEntiy copy(source);
    check(copy);
    QCOMPARE(copy.parent(), nullptr);
    QVERIFY(copy.objectName().isEmpty());

    QObject otherOwner;
    // Assignment must replace the data and leave the target's own parent and name, which belong to
    // the QObject part.
    ParseEntiy assigned(&otherOwner);
    assigned.setObjectName("target");
    assigned = source;
    check(assigned);
    QCOMPARE(assigned.parent(), &otherOwner);
    QCOMPARE(assigned.objectName(), QString("target"));
}

QTEST_GUILESS_MAIN(TestParseEntiy)
#include "tst_parseentiy.moc"
