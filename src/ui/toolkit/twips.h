#pragma once

#include "core/units/twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelvarin::toolkit {

// Window layouts are measured in twips (1/1440 inch) and converted to logical
// pixels with the one conversion the stored window placement uses as well
// (PixelsFromTwips): fifteen twips make a pixel, and a figure that is not a
// whole number of pixels goes to the nearest one.

inline QPoint TwipsPoint(int left, int top)
{
    return {PixelsFromTwips(static_cast<float>(left), kPositionPixels),
            PixelsFromTwips(static_cast<float>(top), kPositionPixels)};
}

inline QSize TwipsSize(int width, int height)
{
    return {PixelsFromTwips(static_cast<float>(width), kSizePixels),
            PixelsFromTwips(static_cast<float>(height), kSizePixels)};
}

// A control's box given in twips, as a rectangle in logical pixels.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsPoint(left, top), TwipsSize(width, height)};
}

} // namespace kelvarin::toolkit
