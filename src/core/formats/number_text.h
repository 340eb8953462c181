#pragma once

// Character tests shared by the readers of typed and stored numbers. Plain
// standard C++, locale-free: only ASCII blanks and digits count.

#include <string_view>

namespace kelvarin::number_text {

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks around it.
constexpr std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace kelvarin::number_text
