#ifndef COLORTABLES_H
#define COLORTABLES_H

#include <QtGlobal>

#include <array>

// Palette index; also the index of the palette selector and of the file's field.
enum class ColorLut { Spectra = 0, Iron = 1, Cool = 2, WhiteHot = 3, BlackHot = 4 };

constexpr int ColorLutCount = 5;

// R, G, B of one grey value.
using ColorLutEntry = std::array<quint8, 3>;
using ColorLutPalette = std::array<ColorLutEntry, 256>;

// Entry i of palette p is the colour of grey value i.
extern const std::array<ColorLutPalette, ColorLutCount> colorLutTable;

#endif // COLORTABLES_H
