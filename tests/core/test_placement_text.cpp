// The stored text form of placement values and the twips/pixel conversion.

#include "core/formats/placement_text.h"
#include "core/units/twips.h"

#include <doctest/doctest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace kelvarin;

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// No row has this number as its text or value, so a result of 4321 can only mean that the default
// was used.
constexpr float kFallback = 4321.0F;

// A float written with all the digits that tell it apart.
std::string Exact(float value)
{
    char text[64];
    // Nine significant digits are enough to tell any two floats apart, where the usual six could
    // print two different values alike.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Placement values must match exactly, and a failure shows both in full.
std::string Mismatch(float actual, float expected)
{
    return "actual " + Exact(actual) + ", expected " + Exact(expected);
}

// Any float but not-a-number, drawn evenly over bit patterns so every
// magnitude from the smallest subnormal to the largest is met.
float RandomFiniteFloat(std::mt19937& random)
{
    // Infinities and not-a-number share the exponent of all ones, which is 1 pattern in 256, so a
    // second draw is seldom needed.
    for (;;) {
        const std::uint32_t bits = random();
        float value;
        // Copying the bytes reads the pattern as a float; a conversion of the integer would give
        // only whole numbers from 0 to about 4.3e9.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            return value;
    }
}

} // namespace

TEST_CASE("ReadPlacementValue reads a number, clamps it to a float, or gives the default")
{
    struct Row {
        const char* name;
        std::string text;
        float expected;
    };
    // The text counts as a whole: blanks around it are allowed, but one stray character inside or
    // behind the number gives the default. In the row with the small mantissa the 1 is the 60th
    // decimal, so the value is 1e-60 * 1e65 = 1e5. Judging the mantissa or the exponent alone
    // would wrongly give 0 or the largest float.
    const Row rows[] = {
        {"whole", "1000", 1000.0F},
        {"blanks around", " \t 6500  ", 6500.0F},
        {"minus", "-15", -15.0F},
        {"plus", "+15", 15.0F},
        {"fraction", "433.3333", 433.3333F},
        {"fraction only", ".5", 0.5F},
        {"trailing point", "5.", 5.0F},
        {"leading zeros", "0001000", 1000.0F},
        {"exponent", "1e3", 1000.0F},
        {"negative exponent", "-2.5E-1", -0.25F},
        {"zero", "0", 0.0F},
        {"1e30 fits a float", "1e30", 1e30F},
        {"-1e30 fits a float", "-1e30", -1e30F},
        // Beyond single precision: clamped, never infinite.
        {"just past the float range", "3.5e38", kLargest},
        {"far past, negative", "-1e300", -kLargest},
        {"exponent longer than any integer", "1e99999999999999999999999", kLargest},
        {"four hundred digits", "1" + std::string(400, '0'), kLargest},
        {"too small to hold", "1e-60", 0.0F},
        {"too small, negative", "-1e-99999999999999999999", 0.0F},
        {"small mantissa, large exponent", "0." + std::string(59, '0') + "1e65", 1e5F},
        // Not a number: the key's default.
        {"empty", "", kFallback},
        {"blanks only", "   ", kFallback},
        {"letters", "left", kFallback},
        {"number then letters", "12abc", kFallback},
        {"blank inside", "1 000", kFallback},
        {"decimal comma", "1,5", kFallback},
        {"two signs", "--5", kFallback},
        {"sign alone", "-", kFallback},
        {"point alone", ".", kFallback},
        {"exponent alone", "e5", kFallback},
        {"exponent without digits", "1e+", kFallback},
        {"two points", "1.2.3", kFallback},
        {"hexadecimal", "0x10", kFallback},
        {"infinity word", "inf", kFallback},
        {"not-a-number word", "nan", kFallback},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const float value = ReadPlacementValue(r.text, kFallback);
        // Tested by itself because out-of-range text has to end at the largest float and not at
        // infinity.
        CHECK(std::isfinite(value));
        // The comparison is exact, with no tolerance. Since -0.0F equals 0.0F, the row that is too
        // small and negative may come back with either sign.
        CHECK_MESSAGE(value == r.expected, Mismatch(value, r.expected));
    }
}

TEST_CASE("PlacementValueText writes seven significant digits, plainly")
{
    struct Row {
        const char* name;
        float value;
        std::string text;
    };
    // Digits past the seventh are rounded and filled with zeros, as 12345678 becomes 12345680, and
    // no exponent is written however large or small the value is. Infinities are written as the
    // largest float of their sign, not-a-number as 0, and negative zero without its sign, so the
    // text can always be read back as a finite number.
    const Row rows[] = {
        {"default left", 1000.0F, "1000"},
        {"default width", 6500.0F, "6500"},
        {"zero", 0.0F, "0"},
        {"negative zero", -0.0F, "0"},
        {"negative whole", -15.0F, "-15"},
        {"seven digits kept", 1234567.0F, "1234567"},
        {"eight digits rounded, no exponent", 12345678.0F, "12345680"},
        {"clamped far edge", 251658208.0F, "251658200"},
        {"fraction rounded", 6500.0F / 15.0F, "433.3333"},
        {"negative fraction", -1234.5F, "-1234.5"},
        {"tenth", 0.1F, "0.1"},
        {"third", 1.0F / 3.0F, "0.3333333"},
        {"small", 1e-7F, "0.0000001"},
        {"rounds up to a new digit", 9999999.5F, "10000000"},
        {"largest float", kLargest, "340282300000000000000000000000000000000"},
        {"most negative float", -kLargest, "-340282300000000000000000000000000000000"},
        {"infinity", kInfinity, "340282300000000000000000000000000000000"},
        {"negative infinity", -kInfinity, "-340282300000000000000000000000000000000"},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), "0"},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        CHECK(PlacementValueText(r.value) == r.text);
    }
}

// Every finite float: plain digits, at most seven significant, the value of the
// C library's seven-digit rounding, and read back as the C library reads it.
TEST_CASE("any float writes plain rounded text")
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    int faults = 0;
    // Five faults end the loop, which keeps a broken writer from filling the report with 200,000
    // messages.
    for (int i = 0; i < 200000 && faults < 5; ++i) {
        const float value = RandomFiniteFloat(random);
        const std::string text = PlacementValueText(value);
        INFO((Exact(value) + " -> " + text));

        // The text may hold only digits, a minus and a point, may not end in a point, and may not
        // end in 0 once it has a point. A minus must be there exactly for values below zero; -0.0F
        // is not below zero, so it has to come without one.
        bool right = text.find_first_not_of("-0123456789.") == std::string::npos && text.back() != '.'
            && (text.find('.') == std::string::npos || text.back() != '0')
            && (text.front() == '-') == (value < 0 && text != "0");
        // Zeros in front are not significant: in 0.0000001 the count starts at the 1. The text 0
        // has no such digit and skips the count.
        const std::size_t firstSignificant = text.find_first_of("123456789");
        if (firstSignificant != std::string::npos) {
            std::string significant = text.substr(firstSignificant);
            std::erase(significant, '.');
            // Zeros at the end only hold the place: 12345680 is cut to 1234568, seven digits.
            while (!significant.empty() && significant.back() == '0')
                significant.pop_back();
            right = right && significant.size() <= 7;
        }
        char reference[64];
        // One digit before the point and six behind it make the C library's seven-digit rounding.
        // It has another layout than the text under test, so the two are compared as numbers.
        std::snprintf(reference, sizeof reference, "%.6e", static_cast<double>(value));
        right = right && std::strtod(text.c_str(), nullptr) == std::strtod(reference, nullptr)
            && ReadPlacementValue(text, kFallback) == std::strtof(text.c_str(), nullptr);
        if (!right) {
            ++faults;
            FAIL_CHECK("not plain seven-digit text of the value");
        }
    }
    CHECK(faults == 0);
}

// Pixel positions and sizes are stored as whole twips; those of up to seven
// digits read back as the same value and write as the same text.
TEST_CASE("whole-pixel twips round-trip exactly")
{
    int faults = 0;
    // 666,666 pixels are 9,999,990 twips, the last multiple of 15 with seven digits; one pixel
    // more would be 10,000,005 and lose its last digit in the text. 37 goes into 666,666 exactly
    // 18,018 times, so both ends and 0 are visited.
    for (int pixels = -666666; pixels <= 666666 && faults < 5; pixels += 37) {
        const float twips = TwipsFromPixels(pixels);
        const std::string text = PlacementValueText(twips);
        const float readBack = ReadPlacementValue(text, kFallback);
        // The text is compared with integer arithmetic, 15 twips to the pixel, which has no
        // rounding of its own. The twips are exact too, since a float holds whole numbers up to
        // 16,777,216.
        if (text != std::to_string(pixels * 15) || readBack != twips) {
            ++faults;
            INFO(("pixels " + std::to_string(pixels) + ": " + text + ", " + Mismatch(readBack, twips)));
            FAIL_CHECK("no exact round trip");
        }
    }
    CHECK(faults == 0);
}

TEST_CASE("twips to pixels, rounded and clamped")
{
    struct Row {
        const char* name;
        float twips;
        bool isSize;
        int pixels;
        float clamped;
    };
    // A pixel is 15 twips: 1000 / 15 = 66.67 gives 67, and 6500 / 15 = 433.33 gives 433. Halves go
    // away from zero, so 22.5 twips, or 1.5 pixels, give 2 and -22.5 give -2. Positions are held
    // within the same distance on both sides, sizes between 0 and that distance.
    const Row rows[] = {
        {"whole pixels", 1500.0F, false, 100, 1500.0F},
        {"rounds up", 1000.0F, false, 67, 1000.0F},
        {"rounds down", 6500.0F, true, 433, 6500.0F},
        {"layout width, rounds up", 1467.0F, true, 98, 1467.0F},
        {"layout width, rounds down", 4092.0F, true, 273, 4092.0F},
        {"half a pixel goes up", 22.5F, false, 2, 22.5F},
        {"negative half a pixel goes down", -22.5F, false, -2, -22.5F},
        {"negative position", -1000.0F, false, -67, -1000.0F},
        {"position far right", 1e30F, false, kLargestWindowPixels, 251658208.0F},
        {"position far left", -1e30F, false, -kLargestWindowPixels, -251658208.0F},
        {"largest float position", kLargest, false, kLargestWindowPixels, 251658208.0F},
        {"huge size", 1e30F, true, kLargestWindowPixels, 251658208.0F},
        {"negative size", -6500.0F, true, 0, 0.0F},
        {"most negative size", -kLargest, true, 0, 0.0F},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const PixelRange range = r.isSize ? kSizePixels : kPositionPixels;
        // PixelsFromTwips gets the raw value, not the clamped one, so it has to apply the range
        // itself; turning 1e30 into an int without that would be undefined.
        CHECK(PixelsFromTwips(r.twips, range) == r.pixels);
        const float held = ClampTwips(r.twips, range);
        CHECK_MESSAGE(held == r.clamped, Mismatch(held, r.clamped));
    }
}
