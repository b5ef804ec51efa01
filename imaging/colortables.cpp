/*
 * Builds the colour tables that turn a grey value into red, green and blue. buildTables describes
 * each channel by a few anchor points, and fillChannel interpolates between neighbouring ones to
 * fill the 256 entries; fillAll gives the three channels the same curve, for the grey ramps. All
 * of it is constexpr, so the finished table is a constant.
 */
#include "colortables.h"

#include <initializer_list>

namespace {

// Indices in a list must rise strictly from 0 to 255: two equal ones would divide by zero, and a
// gap at either end would leave entries at 0.
struct Anchor
{
    int index;
    int value;
};

// Piecewise linear between anchors; integer division truncates toward zero,
// so falling segments round up and rising ones round down.
constexpr void fillChannel(ColorLutPalette &palette, int channel,
                           std::initializer_list<Anchor> anchors)
{
    const Anchor *a = anchors.begin();
    // Comparing k + 1 skips lists with fewer than two anchors, where size() - 1 could wrap.
    for (std::size_t k = 0; k + 1 < anchors.size(); ++k) {
        const Anchor s = a[k];
        const Anchor e = a[k + 1];
        // Both ends are included, so an inner anchor is written twice, with the same value each
        // time.
        for (int i = s.index; i <= e.index; ++i) {
            // Iron blue falls from 255 at 63 to 0 at 127: at 64, 1 * -255 / 64 gives -3, so the
            // entry is 252.
            const int d = (i - s.index) * (e.value - s.value) / (e.index - s.index);
            palette[std::size_t(i)][std::size_t(channel)] = quint8(s.value + d);
        }
    }
}

constexpr void fillAll(ColorLutPalette &palette, std::initializer_list<Anchor> anchors)
{
    for (int c = 0; c < 3; ++c)
        fillChannel(palette, c, anchors);
}

constexpr std::array<ColorLutPalette, ColorLutCount> buildTables()
{
    std::array<ColorLutPalette, ColorLutCount> t{};

    ColorLutPalette &spectra = t[int(ColorLut::Spectra)];
    fillChannel(spectra, 0, {{0, 0}, {102, 0}, {153, 255}, {255, 255}});
    fillChannel(spectra, 1, {{0, 0}, {51, 0}, {102, 128}, {153, 255}, {204, 0}, {255, 255}});
    fillChannel(spectra, 2, {{0, 0}, {51, 255}, {102, 0}, {204, 0}, {255, 255}});

    ColorLutPalette &iron = t[int(ColorLut::Iron)];
    fillChannel(iron, 0, {{0, 0}, {63, 0}, {127, 255}, {255, 255}});
    fillChannel(iron, 1, {{0, 0}, {127, 0}, {191, 255}, {255, 255}});
    fillChannel(iron, 2, {{0, 0}, {63, 255}, {127, 0}, {191, 0}, {255, 255}});

    ColorLutPalette &cool = t[int(ColorLut::Cool)];
    // Anchors one index apart, such as 64 and 65, fix both entries exactly.
    fillChannel(cool, 0,
                {{0, 1},
                 {64, 1},
                 {65, 2},
                 {96, 64},
                 {97, 65},
                 {160, 191},
                 {161, 192},
                 {192, 254},
                 {255, 254}});
    fillChannel(cool, 1,
                {{0, 3},
                 {1, 3},
                 {31, 63},
                 {32, 64},
                 {64, 128},
                 {96, 64},
                 {97, 63},
                 {128, 1},
                 {129, 2},
                 {160, 64},
                 {161, 65},
                 {224, 191},
                 {225, 192},
                 {254, 250},
                 {255, 250}});
    fillChannel(cool, 2,
                {{0, 2},     {1, 2},     {32, 64},   {33, 65},   {96, 191},  {97, 192}, {128, 254},
                 {143, 194}, {144, 191}, {175, 67},  {176, 64},  {191, 4},   {192, 1},  {193, 4},
                 {208, 64},  {209, 67},  {240, 191}, {241, 194}, {254, 246}, {255, 246}});

    fillAll(t[int(ColorLut::WhiteHot)], {{0, 0}, {255, 255}});
    fillAll(t[int(ColorLut::BlackHot)], {{0, 255}, {255, 0}});
    return t;
}

} // namespace

// Built at compile time, so no thread can see it half-initialised.
constexpr std::array<ColorLutPalette, ColorLutCount> colorLutTable = buildTables();
