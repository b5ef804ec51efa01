/*
 * Builds the proposed picture name from device text and a time, to the millisecond.
 */
#include "savename.h"

QString SaveName::sanitize(const QString &text)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString out = text;
    // Replaces one character by one, so the length stays: "a/b:c" becomes "a_b_c".
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c) ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return out;
}

QString SaveName::propose(const QString &deviceText, const QDateTime &when)
{
    return sanitize(deviceText) + QLatin1Char('-') +
           when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss-zzz")) + QStringLiteral(".jpg");
}
