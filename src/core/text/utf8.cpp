/*
 * Decodes UTF-8 one sequence at a time and builds displayable text from arbitrary bytes. ShownUtf8
 * walks its input with Utf8SequenceAt, copying each sequence of non-zero length and replacing one
 * byte whenever the length is 0.
 */
#include "core/text/utf8.h"

namespace kelvarin {

int Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The lead byte is read before any bounds check, so `at` must be below bytes.size().
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + static_cast<std::size_t>(length) > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // These forms pass the bit tests, so only the finished value shows them: C0 80 decodes to 0,
    // below its smallest value 0x80, and is refused.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string ShownUtf8(std::string_view bytes)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = Utf8SequenceAt(bytes, at, codePoint);
        if (length == 0) {
            shown += kReplacement;
            // Stepping a single byte lets decoding resume at once: E2 41 gives U+FFFD, then "A".
            ++at;
        } else {
            shown += bytes.substr(at, static_cast<std::size_t>(length));
            at += static_cast<std::size_t>(length);
        }
    }
    return shown;
}

} // namespace kelvarin
