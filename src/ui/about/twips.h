#pragma once

#include <QPoint>
#include <QRect>

namespace kelvarin {

// Layout figures are designed in twips; 15 twips make one logical pixel
// (96 dots per inch). Halves round up.
constexpr int Twips(int twips) { return (2 * twips + 15) / 30; }

constexpr QPoint TwipsPoint(int left, int top) { return {Twips(left), Twips(top)}; }

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

} // namespace kelvarin
