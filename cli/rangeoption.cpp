/*
 * Turns the text of --range into a mode and, for a fixed scale, two ends. parse() tries the two
 * keywords first and reads anything else as LO:HI, with parseDegrees() judging each end. The range
 * is written only when the text is accepted, so a failed call leaves the caller's object as it
 * was. The ends stay in the user's unit, as no unit is known here.
 */
#include "rangeoption.h"

#include <QStringList>
#include <cmath>

namespace {

// A plain decimal: an optional minus, digits, and an optional point with
// digits. toDouble() alone would also take exponents, "inf" and "nan".
bool parseDegrees(const QString &text, double &value)
{
    int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int digits = 0;
    int point = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only the first point is taken; a second one falls through to the refusal.
        if (c == QLatin1Char('.') && point < 0) {
            point = i;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
        } else {
            return false;
        }
    }
    // Refuses "-" and "." for having no digit, and "5." for ending in its point.
    if (digits == 0 || point == text.size() - 1)
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    // A long enough run of digits passes the loop yet overflows a double, and is caught here.
    return ok && std::isfinite(value);
}

} // namespace

QString RangeOption::description(bool withCommon)
{
    QString text = QStringLiteral("Colour the temperature matrix on a fixed scale: LO:HI in "
                                  "degrees of --unit (LO the palette's first colour, HI its "
                                  "last, readings beyond them clamped), or auto for each "
                                  "file's own lowest and highest reading");
    if (withCommon)
        text += QStringLiteral(", or common for one scale across all files");
    return text + QStringLiteral(". Without it the file's stored grey image is coloured.");
}

bool RangeOption::parse(const QString &text, bool withCommon, RangeOption &range, QString &error)
{
    const QString takes =
        withCommon ? QStringLiteral("LO:HI, auto or common") : QStringLiteral("LO:HI or auto");
    if (text == QLatin1String("auto")) {
        range.rangeMode = Mode::Auto;
        return true;
    }
    if (text == QLatin1String("common")) {
        if (!withCommon) {
            error =
                QStringLiteral("--range common is for a batch; this command takes %1").arg(takes);
            return false;
        }
        range.rangeMode = Mode::Common;
        return true;
    }
    const QStringList ends = text.split(QLatin1Char(':'));
    double low = 0.0;
    double high = 0.0;
    // "10" splits into one part and "1:2:3" into three; "10:" gives two, but the empty second has
    // no digits.
    if (ends.size() != 2 || !parseDegrees(ends[0], low) || !parseDegrees(ends[1], high)) {
        error =
            QStringLiteral("--range takes %1 (plain decimal numbers), not '%2'").arg(takes, text);
        return false;
    }
    // Equal ends are refused too, so HI - LO is above zero for a fixed range.
    if (!(low < high)) {
        error = QStringLiteral("--range %1: LO must be below HI").arg(text);
        return false;
    }
    range.rangeMode = Mode::Fixed;
    range.lowEnd = low;
    range.highEnd = high;
    return true;
}
