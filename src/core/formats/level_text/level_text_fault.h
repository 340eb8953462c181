#pragma once

#include <string>
#include <vector>

namespace kelvarin::text {

// What can be wrong in a level text. The user-facing wording is the command
// line tool's; `details` carries the pieces it fills in, in the order noted.
enum class TextFault {
    NoLevels,          // the text holds no level at all
    ExpectedHeader,    // numbers or words outside a level
    MissingLevelNumber,// "level" with no number after it
    UnknownLevel,      // {token}: not a level number 0 to 38
    LevelTwice,        // {level, line of its first header}
    WrongLevelName,    // {level, name given, catalogue name}
    UnterminatedName,  // a name with no closing quote
    TextAfterHeader,   // {token}: more after the name
    TooFewRows,        // {level, rows found}
    TooManyRows,       // {level}
    TooFewNumbers,     // {numbers found}
    TooManyNumbers,    // {numbers found}
    ValueOutOfRange,   // {token}
    NotANumber,        // {token}
};

// One fault with its place: line and column count from 1, the column in bytes.
struct TextFaultAt {
    int line = 0;
    int column = 0;
    TextFault fault = TextFault::NoLevels;
    std::vector<std::string> details;

    friend bool operator==(const TextFaultAt&, const TextFaultAt&) = default;
};

} // namespace kelvarin::text
