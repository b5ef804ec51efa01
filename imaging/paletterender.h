#ifndef PALETTERENDER_H
#define PALETTERENDER_H

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <array>

// One palette as opaque 32-bit pixels, entry i the colour of grey value i.
using PaletteRgb = std::array<QRgb, 256>;

// The table renderPalette uses for `palette`; an index outside the known
// palettes gives the grey ramp.
const PaletteRgb &paletteRgb(int palette);

// The grey image (width x height bytes, row by row) through palette `palette`
// as an opaque Format_RGB32 picture; a null image when the bytes do not match
// the size. An index outside the known palettes renders the grey as it is.
QImage renderPalette(const QByteArray &grey, int width, int height, int palette);

#endif // PALETTERENDER_H
