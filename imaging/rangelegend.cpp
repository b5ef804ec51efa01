/*
 * Widens a picture to the right with a palette bar and the temperatures at its two ends.
 * withLegend derives the text size from the picture's height and the other measures from the font,
 * writes the bar straight into the scan lines using legendEntry, then paints the picture and
 * labels over the new image.
 */
#include "rangelegend.h"

#include "paletterender.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int LastEntry = 255;
// Text of about a twentieth of the picture's height, readable at either end
// of the usual sizes.
constexpr int HeightPerTextPixel = 20;
constexpr int SmallestText = 8;
constexpr int LargestText = 48;

// The value is printed as given, so it must already be in the unit.
QString endText(double value, TempUnit unit)
{
    return QString::number(value, 'f', 1) + temperatureUnitSign(int(unit));
}

} // namespace

int legendEntry(int row, int rows)
{
    // A single row would otherwise divide by zero below.
    if (rows <= 1)
        return LastEntry;
    // Row 0 gives 255 and the last row 0; adding half the divisor rounds to nearest. With 3 rows,
    // row 1 gives (510 + 2) / 4 = 128.
    return (2 * LastEntry * (rows - 1 - row) + (rows - 1)) / (2 * (rows - 1));
}

QImage withLegend(const QImage &picture, int palette, const TemperatureRange &range)
{
    if (picture.isNull())
        return QImage();
    const int height = picture.height();
    QFont font;
    // A height of 480 gives 24 pixels; 100 would give 5 and is raised to 8.
    font.setPixelSize(qBound(SmallestText, height / HeightPerTextPixel, LargestText));
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    const int margin = qMax(2, textHeight / 4);
    const int barWidth = qMax(4, textHeight / 2);
    const QString high = endText(range.high(), range.unit());
    const QString low = endText(range.low(), range.unit());
    const int textWidth = qMax(metrics.horizontalAdvance(high), metrics.horizontalAdvance(low));

    const int barLeft = picture.width() + margin;
    const int textLeft = barLeft + barWidth + margin;
    QImage result(textLeft + textWidth + margin, height, QImage::Format_RGB32);
    if (result.isNull())
        return QImage();
    result.fill(Qt::black);

    // The bar keeps a margin above and below where the picture is tall enough.
    const int barTop = height > 4 * margin ? margin : 0;
    // The margin is used only above four margins of height, so more than two margins' worth of
    // rows remain for the bar.
    const int barRows = height - 2 * barTop;
    const PaletteRgb &table = paletteRgb(palette);
    for (int row = 0; row < barRows; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(barTop + row));
        const QRgb colour = table[std::size_t(legendEntry(row, barRows))];
        for (int x = barLeft; x < barLeft + barWidth; ++x)
            line[x] = colour;
    }

    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int textRight = result.width() - margin;
    painter.drawText(QRect(textLeft, barTop, textRight - textLeft, textHeight),
                     Qt::AlignLeft | Qt::AlignTop, high);
    painter.drawText(
        QRect(textLeft, barTop + barRows - textHeight, textRight - textLeft, textHeight),
        Qt::AlignLeft | Qt::AlignBottom, low);
    // Painting must end before the image is handed back, as the painter still refers to it.
    painter.end();
    return result;
}
