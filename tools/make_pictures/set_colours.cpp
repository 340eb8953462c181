#include "set_colours.h"

#include <array>
#include <cmath>

namespace kelvarin::tools {
namespace {

struct Family {
    int hue;        // 0-359, or -1 for grey
    int saturation; // 0-255
};

// Hues spread around the wheel in the order the game meets the sets.
Family FamilyOf(PictureSet set)
{
    static constexpr std::array<Family, kPictureSetCount> families{{
        {-1, 0},     // COMMON: grey, shared by every level
        {0, 150},    // A: red
        {28, 170},   // B: orange
        {95, 150},   // C: lime
        {150, 150},  // D: green
        {190, 160},  // E: cyan
        {225, 140},  // F: blue
        {52, 190},   // BONUS: gold
        {285, 130},  // BOSS: purple
    }};
    return families[static_cast<std::size_t>(set)];
}

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) + 0.0722 * Linear(colour.blue());
}

} // namespace

QColor TileBackground(PictureSet set, int objectNumber)
{
    // Four shades, bright to darker, repeating with the object number.
    static constexpr std::array<int, 4> values{235, 205, 175, 145};
    const Family family = FamilyOf(set);
    const int value = values[static_cast<std::size_t>(objectNumber) % values.size()];
    return QColor::fromHsv(family.hue, family.saturation, value);
}

QColor InkOn(const QColor& background)
{
    static const QColor dark(0, 0, 0);
    static const QColor light(255, 255, 255);
    const double l = RelativeLuminance(background);
    const double againstDark = (l + 0.05) / (RelativeLuminance(dark) + 0.05);
    const double againstLight = (RelativeLuminance(light) + 0.05) / (l + 0.05);
    return againstDark >= againstLight ? dark : light;
}

} // namespace kelvarin::tools
