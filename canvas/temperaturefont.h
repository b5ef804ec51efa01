#ifndef TEMPERATUREFONT_H
#define TEMPERATUREFONT_H

#include <QFont>

// Fonts in which the degree signs (U+2103, U+2109) really draw. Some CJK fonts
// that fontconfig prefers under a Chinese locale carry both signs as blank
// glyphs, so Qt finds no reason to fall back and a temperature loses its unit.
class TemperatureFont
{
public:
    TemperatureFont() = delete;

    static bool drawsSigns(const QFont &font);
    // The font itself when both signs draw in it; otherwise the font with a
    // family that draws them put first, its own families following for
    // everything that family lacks.
    static QFont withSigns(const QFont &font);
    // The application font made to draw the signs, for every widget, painter
    // and tool tip that follows it.
    static void applyToApplication();
};

#endif // TEMPERATUREFONT_H
