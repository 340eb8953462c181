#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

namespace kelvarin::qt_common {

// A tiny built-in font: digits 3 pixels wide and 5 high, one pixel apart,
// so three digits (up to 255) fit in 11 pixels.
inline constexpr int kDigitWidth = 3;
inline constexpr int kDigitHeight = 5;
inline constexpr int kDigitGap = 1;

// The width in pixels of a number written in the font.
int NumberWidth(int number);

// Writes a non-negative number in decimal with its top-left corner at
// topLeft. Pixels that fall outside the image are left out.
void DrawNumber(QImage& image, int number, QPoint topLeft, const QColor& ink);

} // namespace kelvarin::qt_common
