#pragma once

// The text form of the main window's stored placement values. Plain standard
// C++ with no toolkit, so it can be tested and fuzzed on its own.

#include <string>
#include <string_view>

namespace kelvarin {

// Reads a stored placement value. The text must be one decimal number, with
// optional blanks around it: an optional sign, digits with an optional decimal
// fraction (".5" and "5." included) and an optional exponent ("1e30"). Any
// other text, the empty text included, gives `fallback`. A number beyond the
// single-precision range gives the largest finite value of its sign; one too
// small to hold gives zero. The result is never infinite or not-a-number.
float ReadPlacementValue(std::string_view text, float fallback);

// Writes a placement value as it is stored: rounded to seven significant
// digits, in plain positional notation (never an exponent), a leading minus for
// a negative value, no decimal point for a whole number and no trailing zeros
// after the point: "1000", "-15", "433.3333", "0.0001". Zero, negative zero
// included, is "0". Not-a-number is written "0", an infinity as the largest
// finite value of its sign, so the text always reads back as a number.
std::string PlacementValueText(float value);

} // namespace kelvarin
