/*
 * Draws decimal numbers into an image from a small table of digit shapes. DrawNumber turns the
 * number into text and moves right digit by digit, while DrawDigit sets the inked pixels;
 * NumberWidth counts the same text, so its result matches what is drawn.
 */
#include "qt_common/pixel_font.h"

#include <array>
#include <string>

namespace kelvarin::qt_common {
namespace {

// Each digit as five rows of three pixels, 'X' drawn.
constexpr std::array<std::array<const char*, kDigitHeight>, 10> kGlyphs{{
    {"XXX", "X.X", "X.X", "X.X", "XXX"}, // 0
    {".X.", "XX.", ".X.", ".X.", "XXX"}, // 1
    {"XXX", "..X", "XXX", "X..", "XXX"}, // 2
    {"XXX", "..X", "XXX", "..X", "XXX"}, // 3
    {"X.X", "X.X", "XXX", "..X", "..X"}, // 4
    {"XXX", "X..", "XXX", "..X", "XXX"}, // 5
    {"XXX", "X..", "XXX", "X.X", "XXX"}, // 6
    {"XXX", "..X", ".X.", ".X.", ".X."}, // 7
    {"XXX", "X.X", "XXX", "X.X", "XXX"}, // 8
    {"XXX", "X.X", "XXX", "..X", "XXX"}, // 9
}};

void DrawDigit(QImage& image, int digit, QPoint topLeft, const QColor& ink)
{
    // The index is not checked, so digit must be 0 to 9; a minus sign would arrive here as -3.
    const auto& glyph = kGlyphs[static_cast<std::size_t>(digit)];
    for (int row = 0; row < kDigitHeight; ++row) {
        for (int column = 0; column < kDigitWidth; ++column) {
            const QPoint pixel = topLeft + QPoint(column, row);
            // Each pixel is tested by itself, so a digit across the edge is drawn in part.
            if (glyph[static_cast<std::size_t>(row)][column] == 'X' && image.valid(pixel))
                image.setPixelColor(pixel, ink);
        }
    }
}

} // namespace

int NumberWidth(int number)
{
    const int digits = static_cast<int>(std::to_string(number).size());
    // Gaps lie only between digits: 42 takes 2 * 3 + 1 = 7 pixels.
    return digits * kDigitWidth + (digits - 1) * kDigitGap;
}

void DrawNumber(QImage& image, int number, QPoint topLeft, const QColor& ink)
{
    QPoint at = topLeft;
    for (char digit : std::to_string(number)) {
        DrawDigit(image, digit - '0', at, ink);
        at.rx() += kDigitWidth + kDigitGap;
    }
}

} // namespace kelvarin::qt_common
