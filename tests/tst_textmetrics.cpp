/*
 * Holds TextMetrics against Qt's own font measurements and text drawing. The metrics test takes a
 * range of fonts and checks rounding, sums and line heights; the centred test draws the same text
 * into two equal pictures, once through TextMetrics and once through QPainter, and examines the
 * pixels. Exact agreement with Qt is demanded only when running on Qt 5, while the bounds hold on
 * other versions too.
 */
#include "textmetrics.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLibraryInfo>
#include <QPainter>
#include <QtTest>

Q_DECLARE_METATYPE(QFont)

namespace {

QImage blank()
{
    // Fully transparent at the start, so any pixel with alpha is ink. The size leaves room around
    // the text box, where misplaced ink would show.
    QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool qt5()
{
    // Asks the library loaded at run time, not the headers the test was built with.
    return QLibraryInfo::version().majorVersion() == 5;
}

} // namespace

class TestTextMetrics : public QObject
{
    Q_OBJECT
private slots:
    void metrics_data();
    void metrics();
    void centred_data();
    void centred();
};

void TestTextMetrics::metrics_data()
{
    QTest::addColumn<QFont>("font");
    QFont base;
    QTest::newRow("default") << base;
    QFont larger = base;
    larger.setPointSize(base.pointSize() + 5);
    QTest::newRow("default + 5 pt") << larger;
    for (int px : {11, 12, 13, 14, 19, 25}) {
        QFont f = base;
        f.setPixelSize(px);
        QTest::addRow("%d px", px) << f;
    }
}

void TestTextMetrics::metrics()
{
    QFETCH(QFont, font);
    const TextMetrics m(font);
    const QFontMetricsF exact(font);
    QCOMPARE(m.height(), m.ascent() + m.descent());
    // Whole pixels, never less than the font asks for.
    QVERIFY(m.ascent() >= exact.ascent() && m.ascent() < exact.ascent() + 1);
    QVERIFY(m.descent() >= exact.descent() && m.descent() < exact.descent() + 1);
    QCOMPARE(m.horizontalAdvance(QStringLiteral("23.6℃")),
             QFontMetrics(font).horizontalAdvance(QStringLiteral("23.6℃")));
    const QString texts[] = {QStringLiteral("78.4℃"), QStringLiteral("最高 3.0℃"),
                             QStringLiteral("sample.jpg")};
    // Characters taken from a fallback font may make a line taller than the font's own height, but
    // must not make it lower.
    for (const QString &text : texts)
        QVERIFY(m.lineHeight(text) >= m.height());
    if (qt5()) {
        const QFontMetrics own(font);
        QCOMPARE(m.ascent(), own.ascent());
        QCOMPARE(m.descent(), own.descent());
        QCOMPARE(m.height(), own.height());
        for (const QString &text : texts) {
            QLabel label(text);
            label.setFont(font);
            // A plain label has no frame or margin, so its size hint is the height of its line.
            // Passing the label as device measures at its resolution.
            QCOMPARE(TextMetrics(label.font(), &label).lineHeight(text), label.sizeHint().height());
        }
    }
}

void TestTextMetrics::centred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointsMore");
    QTest::addColumn<QSize>("extra");

    const std::pair<const char *, const char *> texts[] = {
        {"Celsius", "23.6℃"},
        {"negative Fahrenheit", "-12.3℉"},
        {"Kelvin", "296.8K"},
        {"Chinese from a fallback font", "最高 78.4℃"},
        {"descenders", "sample.jpg"}};
    // Boxes as the overlay makes them (text size), larger by odd and even
    // amounts, and too small, which clips.
    const std::pair<const char *, QSize> boxes[] = {{"fitted", QSize(0, 0)},
                                                    {"odd larger", QSize(7, 5)},
                                                    {"even larger", QSize(10, 6)},
                                                    {"smaller", QSize(-6, -3)}};
    // Five texts, two font sizes and four boxes give 40 rows.
    for (const auto &t : texts) {
        for (int more : {0, 5}) {
            for (const auto &b : boxes) {
                QTest::addRow("%s, +%d pt, %s", t.first, more, b.first)
                    << QString::fromUtf8(t.second) << more << b.second;
            }
        }
    }
}

// On Qt 5 the text lands exactly where Qt's own centred drawText puts it; on
// both its ink stays inside the box.
void TestTextMetrics::centred()
{
    QFETCH(QString, text);
    QFETCH(int, pointsMore);
    QFETCH(QSize, extra);

    QImage ours = blank();
    QImage qts = blank();
    QRect box;
    for (QImage *image : {&ours, &qts}) {
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPointSize(font.pointSize() + pointsMore);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Takes font and device from the painter, so the measurements belong to the text about to
        // be drawn.
        const TextMetrics m(painter.font(), painter.device());
        // The extra size is added to the measured text: 40 by 17 with "odd larger" gives a box of
        // 47 by 22. The odd remainder of 7 cannot be split evenly, which puts the rounding of the
        // offset to the test.
        box = QRect(QPoint(11, 9), QSize(m.horizontalAdvance(text), m.height()) + extra);
        if (image == &ours)
            TextMetrics::drawCentred(&painter, box, text);
        else
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
    }

    // Starts as a null rectangle and grows by each inked pixel into the bounding box of the whole
    // text.
    QRect ink;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (qAlpha(ours.pixel(x, y)) != 0)
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                               .arg(ink.x())
                                               .arg(ink.y())
                                               .arg(ink.width())
                                               .arg(ink.height())));
    if (qt5())
        QCOMPARE(ours, qts);
}

QTEST_MAIN(TestTextMetrics)
#include "tst_textmetrics.moc"
