#include "core/formats/placement_text.h"

#include "core/formats/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace kelvarin {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

using number_text::IsBlank;
using number_text::IsDigit;
using number_text::TrimBlanks;

// The shape of an unsigned decimal number, as far as the reader needs it.
struct NumberShape {
    bool valid = false;
    // Decimal order of the leading non-zero digit plus one: the value lies in
    // [10^(order-1), 10^order). Meaningless when every digit is zero.
    long long order = 0;
};

// Checks `digits [. digits] [e [sign] digits]` (at least one mantissa digit)
// and works out the number's order of magnitude, so that a number too large or
// too small for a float can be told apart without converting it.
NumberShape ShapeOf(std::string_view text)
{
    constexpr long long kExponentCap = 1'000'000'000; // far past any float
    NumberShape shape;
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    long long integerDigits = 0;     // after leading zeros
    long long leadingFractionZeros = 0;
    bool seenNonZero = false;

    while (i < text.size() && IsDigit(text[i])) {
        if (text[i] != '0')
            seenNonZero = true;
        if (seenNonZero)
            ++integerDigits;
        ++mantissaDigits;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            if (text[i] != '0')
                seenNonZero = true;
            else if (!seenNonZero)
                ++leadingFractionZeros;
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0)
        return shape;

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        const std::size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i])) {
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == exponentStart)
            return shape;
        if (negative)
            exponent = -exponent;
    }
    if (i != text.size())
        return shape;

    shape.valid = true;
    shape.order = (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
    return shape;
}

} // namespace

float ReadPlacementValue(std::string_view text, float fallback)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const NumberShape shape = ShapeOf(text);
    if (!shape.valid)
        return fallback;

    float magnitude = 0.0F;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        magnitude = shape.order > 0 ? kLargest : 0.0F;
    else if (error != std::errc{} || end != text.data() + text.size())
        return fallback;
    if (!std::isfinite(magnitude))
        magnitude = kLargest;
    return negative ? -magnitude : magnitude;
}

std::string PlacementValueText(float value)
{
    if (std::isnan(value) || value == 0.0F)
        return "0";
    if (std::isinf(value))
        value = std::copysign(kLargest, value);

    // Seven significant digits, correctly rounded: "-d.dddddde±xx".
    char scientific[32];
    const auto result =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, 6);
    const std::string_view form(scientific, static_cast<std::size_t>(result.ptr - scientific));

    const bool negative = form.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t exponentMark = form.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < exponentMark; ++i) {
        if (form[i] != '.')
            digits += form[i];
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(std::string(form.substr(exponentMark + 1)).c_str());

    std::string text = negative ? "-" : "";
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
    } else {
        text += digits.substr(0, integerDigits);
        text += '.';
        text += digits.substr(integerDigits);
    }
    return text;
}

} // namespace kelvarin
