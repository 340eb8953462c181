#pragma once

// Reads the answer typed into "Change it!"'s dialog. Plain standard C++, no
// Qt: the text in, a verdict and the object number out.

#include "core/level/level_grid.h"

#include <string_view>

namespace kelvarin {

enum class AnswerVerdict {
    Empty,       // the empty text (also what Cancel gives): nothing to do
    NotANumber,  // anything that is not one whole decimal number
    OutOfRange,  // a number below 0 or above 255, fraction included
    Accepted,    // a number from 0 to 255, rounded to an object number
};

struct ObjectNumberAnswer {
    AnswerVerdict verdict = AnswerVerdict::Empty;
    ObjectNumber value = 0; // meaningful for Accepted only
};

// The number notation read: blanks (spaces, tabs, line breaks) around it are
// ignored; then an optional sign "+" or "-", decimal digits with an optional
// "." and fraction ("12", "12.", ".5", "-0.0"). Nothing else is a number: no
// exponent ("1e2"), no thousands separator, no "nan" or "inf", no blanks
// inside. The range is tested on the number exactly as typed, however many
// digits it has (255.0000001 is above 255, -0.0 is 0), and an accepted number
// is rounded to the nearest whole number, a half going to the even neighbour.
ObjectNumberAnswer ReadObjectNumberAnswer(std::string_view text);

} // namespace kelvarin
