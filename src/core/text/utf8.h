#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvarin {

// The length of the valid UTF-8 sequence that starts at `at` (1 to 4), with
// its code point; 0 when the bytes there are not one (a stray continuation
// byte, an overlong form, a surrogate, a cut-off sequence...).
int Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& codePoint);

// The bytes as text to show: valid UTF-8 kept, each byte that is not part of
// a valid sequence shown as U+FFFD. File names on Linux are bytes, and a
// message must still be text.
std::string ShownUtf8(std::string_view bytes);

} // namespace kelvarin
