#pragma once

#include <QPoint>
#include <QRect>

namespace kelvarin::toolkit {

// Window layouts are measured in twips (1/1440 inch); at 96 dots per inch
// fifteen of them make one logical pixel. A figure that is not a whole number
// of pixels goes to the nearest one, halves up.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel); }

constexpr QPoint TwipsPoint(int left, int top) { return {TwipsToPixels(left), TwipsToPixels(top)}; }

// A control's box given in twips, as a rectangle in logical pixels.
constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace kelvarin::toolkit
