/*
 * Converts between twips and whole pixels. The arithmetic is done in double, and PixelsFromTwips
 * clamps before it rounds, so the final conversion to int stays in range.
 */
#include "core/units/twips.h"

#include <algorithm>
#include <cmath>

namespace kelvarin {

float ClampTwips(float twips, PixelRange range)
{
    const double least = static_cast<double>(range.least) * kTwipsPerPixel;
    const double most = static_cast<double>(range.most) * kTwipsPerPixel;
    // Not-a-number compares false with both bounds, so without this test it would be returned as
    // it came.
    if (std::isnan(twips))
        return static_cast<float>(std::clamp(0.0, least, most));
    if (twips < least)
        return static_cast<float>(least);
    if (twips > most)
        return static_cast<float>(most);
    return twips;
}

int PixelsFromTwips(float twips, PixelRange range)
{
    // 22.5 twips are 1.5 pixels and give 2; -22.5 give -2.
    const double pixels = std::round(static_cast<double>(ClampTwips(twips, range)) / kTwipsPerPixel);
    // Rounding the float bound can step just past the range; clamp before converting.
    return static_cast<int>(std::clamp(pixels, static_cast<double>(range.least), static_cast<double>(range.most)));
}

float TwipsFromPixels(int pixels)
{
    return static_cast<float>(static_cast<double>(pixels) * kTwipsPerPixel);
}

} // namespace kelvarin
