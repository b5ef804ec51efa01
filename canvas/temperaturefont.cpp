/*
 * Finds a font that really draws both degree signs and can install it for the whole application. A
 * font is judged by the outlines it produces, and candidates are tried in order until one passes.
 */
#include "temperaturefont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>
#include <QStringList>

namespace {

const QChar Signs[] = {QChar(0x2103), QChar(0x2109)};

// Common families known to draw both signs, tried before the rest.
const char *const PreferredFamilies[] = {"DejaVu Sans", "WenQuanYi Zen Hei", "Noto Sans CJK SC",
                                         "Noto Sans",   "Liberation Sans",   "FreeSans"};

// The primary family may be absent from families(); it is put first so that it is not lost as a
// fallback.
QStringList familiesOf(const QFont &font)
{
    QStringList families = font.families();
    if (!families.contains(font.family()))
        families.prepend(font.family());
    return families;
}

} // namespace

bool TemperatureFont::drawsSigns(const QFont &font)
{
    for (const QChar sign : Signs) {
        // A blank glyph yields an empty path, which a check for mere glyph coverage would miss.
        QPainterPath outline;
        outline.addText(0, 0, font, QString(sign));
        if (outline.isEmpty())
            return false;
    }
    return true;
}

QFont TemperatureFont::withSigns(const QFont &font)
{
    if (drawsSigns(font))
        return font;
    const QStringList own = familiesOf(font);
    QStringList candidates;
    for (const char *family : PreferredFamilies)
        candidates.append(QString::fromLatin1(family));
    const QStringList installed = QFontDatabase().families();
    candidates += installed;
    for (const QString &family : qAsConst(candidates)) {
        // Families that are not installed are skipped, as Qt would quietly substitute another font
        // for them.
        if (own.contains(family) || !installed.contains(family))
            continue;
        QFont candidate(font);
        candidate.setFamily(family);
        candidate.setFamilies(QStringList(family) + own);
        if (drawsSigns(candidate))
            return candidate;
    }
    // With no suitable family installed the font comes back unchanged, still without visible
    // signs.
    return font;
}

void TemperatureFont::applyToApplication()
{
    QGuiApplication::setFont(withSigns(QGuiApplication::font()));
}
