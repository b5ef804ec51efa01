#include "paletterender.h"

#include "colortables.h"

#include <array>

namespace {

// The colour tables as opaque 32-bit pixels, exactly what QImage::setPixelColor
// stores for an opaque colour in a Format_RGB32 picture.
std::array<PaletteRgb, ColorLutCount> buildRgbTables()
{
    std::array<PaletteRgb, ColorLutCount> rgb{};
    for (std::size_t p = 0; p < rgb.size(); ++p) {
        for (std::size_t i = 0; i < 256; ++i) {
            const ColorLutEntry &e = colorLutTable[p][i];
            rgb[p][i] = qRgb(e[0], e[1], e[2]);
        }
    }
    return rgb;
}

} // namespace

// A palette index from a file may be anything. Such an index renders the grey
// image as it is (the WhiteHot table), which shows the scene without
// pretending to be one of the camera's palettes.
const PaletteRgb &paletteRgb(int palette)
{
    const bool known = palette >= 0 && palette < ColorLutCount;
    static const std::array<PaletteRgb, ColorLutCount> tables = buildRgbTables();
    return tables[std::size_t(known ? palette : int(ColorLut::WhiteHot))];
}

QImage renderPalette(const QByteArray &grey, int width, int height, int palette)
{
    // 64-bit: sizes from a file reach 65535 x 65535, which overflows an int.
    const qint64 n = qint64(width) * qint64(height);
    if (width <= 0 || height <= 0 || n != qint64(grey.size()))
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();

    const PaletteRgb &table = paletteRgb(palette);
    const uchar *in = reinterpret_cast<const uchar *>(grey.constData());
    for (int y = 0; y < height; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *row = in + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            out[x] = table[row[x]];
    }
    return picture;
}
