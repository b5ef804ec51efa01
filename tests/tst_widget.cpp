/*
 * Shows one Widget and checks that its window is frameless, titled and locked at 1280 by 800,
 * after initTestCase has moved into a temporary folder.
 */
#include "widget.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void framelessFixedWindow();

private:
    QTemporaryDir dir;
};

void TestWidget::initTestCase()
{
    // The window keeps its settings in the working directory.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void TestWidget::framelessFixedWindow()
{
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QString("Widget"));
    QCOMPARE(w.windowTitle(), QString("IR Calidra"));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.size(), QSize(1280, 800));
    QCOMPARE(w.minimumSize(), QSize(1280, 800));
    QCOMPARE(w.maximumSize(), QSize(1280, 800));
    // Minimum and maximum are equal, so Qt clamps the requested 800 by 600 back to 1280 by 800.
    w.resize(800, 600);
    QCOMPARE(w.size(), QSize(1280, 800));
}

QTEST_MAIN(TestWidget)
#include "tst_widget.moc"
