/*
 * Counts painted pixels to tell whether the temperature unit signs are really drawn, since a blank
 * glyph takes up space but leaves no ink. Text with its sign must leave clearly more ink than the
 * same text without it. Two tests do this in the current process with named fonts and skip when
 * the font is not installed. The Chinese locale needs a process of its own, so the program starts
 * itself again and runs inkProbe there.
 */
#include "formattemperature.h"
#include "temperaturefont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QtTest>

namespace {

// Pixels a text leaves on a transparent picture.
int ink(const QFont &font, const QString &text)
{
    QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // From a fixed start, so the same digits leave the same pixels.
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Counts bright pixels, so it suits light text on a dark label; edge pixels at or below half
// brightness are left out.
int ink(QLabel &label)
{
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > 128;
    return count;
}

const QString MicroHei = QStringLiteral("WenQuanYi Micro Hei");

} // namespace

// Temperatures keep their unit sign whatever font the locale brings.
class TestTemperatureFont : public QObject
{
    Q_OBJECT
private slots:
    void blankSignsGetAFontThatDrawsThem();
    void fontThatDrawsStaysAsItIs();
    void signsDrawUnderAChineseLocale();
    void inkProbe();
};

// The CJK font fontconfig prefers under Chinese locales carries both signs as
// blank glyphs.
void TestTemperatureFont::blankSignsGetAFontThatDrawsThem()
{
    if (!QFontDatabase().families().contains(MicroHei))
        QSKIP("WenQuanYi Micro Hei is not installed");
    QFont blank(MicroHei);
    blank.setPointSize(14);
    QVERIFY(!TemperatureFont::drawsSigns(blank));
    // Equal ink with and without the sign shows that this font's glyph is blank, which the rest of
    // the test relies on.
    QCOMPARE(ink(blank, QStringLiteral("23.6\u2103")), ink(blank, QStringLiteral("23.6")));

    const QFont fixed = TemperatureFont::withSigns(blank);
    QVERIFY(TemperatureFont::drawsSigns(fixed));
    QCOMPARE(fixed.pointSize(), 14);
    for (const int unit : {int(TempUnit::Celsius), int(TempUnit::Fahrenheit)}) {
        const QString text = formatTemperature(23.6f, unit);
        // Dropping the last UTF-16 unit removes just the sign, so both counts share the same
        // digits. The margin of 20 pixels keeps a stray dot from passing as a sign.
        QVERIFY2(ink(fixed, text) > ink(fixed, text.left(text.size() - 1)) + 20, qPrintable(text));
    }
    // Chinese text still draws, from the font's own family.
    QVERIFY(fixed.families().contains(MicroHei));
    QVERIFY(ink(fixed, QStringLiteral("摄氏度")) > 100);
}

void TestTemperatureFont::fontThatDrawsStaysAsItIs()
{
    if (!QFontDatabase().families().contains(QStringLiteral("DejaVu Sans")))
        QSKIP("DejaVu Sans is not installed");
    const QFont dejaVu(QStringLiteral("DejaVu Sans"), 12);
    QVERIFY(TemperatureFont::drawsSigns(dejaVu));
    // Font equality also covers size and family list, so a font that already draws the signs must
    // come back without additions.
    QCOMPARE(TemperatureFont::withSigns(dejaVu), dejaVu);
}

// The viewer's own fonts in a process whose locale is Chinese.
void TestTemperatureFont::signsDrawUnderAChineseLocale()
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG, or over the language fontconfig derives from it,
    // so one left in place could undo the Chinese setting below.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE", "FC_LANG"})
        env.remove(QString::fromLatin1(name));
    env.insert("LANG", "zh_CN.UTF-8");
    env.insert("CALIDRA_FONT_PROBE", "1");
    probe.setProcessEnvironment(env);
    // Naming the one function keeps the child from running this test again and starting children
    // without end.
    probe.start(QCoreApplication::applicationFilePath(), {"inkProbe"});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(probe.exitCode() == 0, qPrintable(output));
    // A skipped test also exits with 0, so only the PASS line proves that the probe ran.
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestTemperatureFont::inkProbe()")),
             qPrintable(output));
}

// Runs only inside signsDrawUnderAChineseLocale's own process.
void TestTemperatureFont::inkProbe()
{
    if (!qEnvironmentVariableIsSet("CALIDRA_FONT_PROBE"))
        QSKIP("run by signsDrawUnderAChineseLocale in a process of its own");
    // Comes before any font is read or label built, so that both see the application's font as
    // this call leaves it.
    TemperatureFont::applyToApplication();
    // The canvas labels: the application font, larger.
    for (const int larger : {5, 10}) {
        QFont font = QApplication::font();
        font.setPointSize(font.pointSize() + larger);
        for (const int unit : {int(TempUnit::Celsius), int(TempUnit::Fahrenheit)}) {
            const QString text = formatTemperature(23.6f, unit);
            QVERIFY2(ink(font, text) > ink(font, text.left(text.size() - 1)) + 20,
                     qPrintable(font.toString()));
        }
    }
    // The panel's values: a label with its style sheet.
    QLabel withSign(formatTemperature(23.6f, 0));
    QLabel without(QStringLiteral("23.6"));
    // Both labels get the same style, colours and size, so the sign alone accounts for a
    // difference in ink. The style sheet names no family, which therefore still comes from the
    // inherited font.
    for (QLabel *label : {&withSign, &without}) {
        label->setStyleSheet(
            QStringLiteral("QLabel{font-size: 14px;color: #ffffff;font-weight: normal}"));
        label->setAutoFillBackground(true);
        label->setPalette(QPalette(Qt::black));
        label->resize(160, 40);
    }
    QVERIFY(ink(withSign) > ink(without) + 10);
}

QTEST_MAIN(TestTemperatureFont)
#include "tst_temperaturefont.moc"
