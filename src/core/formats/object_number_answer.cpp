/*
 * Judges a typed number and rounds it to an object number using its decimal digits alone. The text
 * is trimmed, stripped of its sign and split at the point; the range is then tested before
 * rounding, so rounding cannot carry a value past 255.
 */
#include "core/formats/object_number_answer.h"

#include "core/formats/number_text.h"

namespace kelvarin {
namespace {

using number_text::IsBlank;
using number_text::IsDigit;
using number_text::TrimBlanks;

// True for empty text, which lets "12." and ".5" pass; the caller rejects the case where both
// parts are empty.
bool AllDigits(std::string_view text)
{
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

bool AnyNonZero(std::string_view digits)
{
    for (char c : digits) {
        if (c != '0')
            return true;
    }
    return false;
}

} // namespace

ObjectNumberAnswer ReadObjectNumberAnswer(std::string_view text)
{
    using enum AnswerVerdict;
    // Only text of length zero is Empty. Blanks alone are trimmed away later and come out as
    // NotANumber.
    if (text.empty())
        return {Empty, 0};

    std::string_view number = TrimBlanks(text);
    bool negative = false;
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }

    std::string_view whole = number;
    std::string_view fraction;
    if (const auto point = number.find('.'); point != std::string_view::npos) {
        whole = number.substr(0, point);
        fraction = number.substr(point + 1);
    }
    if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction))
        return {NotANumber, 0};

    // From here on the text is a number; its value is worked out on the
    // digits themselves, so no digit is ever lost to a binary fraction.
    const bool fractionNonZero = AnyNonZero(fraction);
    // Without leading zeros the length shows the size: "0007" is accepted as 7, and more than
    // three digits left means above 255.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    if (negative)
        return (!whole.empty() || fractionNonZero) ? ObjectNumberAnswer{OutOfRange, 0} : ObjectNumberAnswer{Accepted, 0};
    if (whole.size() > 3)
        return {OutOfRange, 0};

    int value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    if (value > 255 || (value == 255 && fractionNonZero))
        return {OutOfRange, 0};

    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool aboveHalf = first > '5' || (first == '5' && AnyNonZero(fraction.substr(1)));
        const bool exactlyHalf = first == '5' && !AnyNonZero(fraction.substr(1));
        // A half rounds up only from an odd number: 2.5 gives 2, 3.5 gives 4, and 2.51 gives 3.
        if (aboveHalf || (exactlyHalf && value % 2 == 1))
            ++value;
    }
    return {Accepted, static_cast<ObjectNumber>(value)};
}

} // namespace kelvarin
