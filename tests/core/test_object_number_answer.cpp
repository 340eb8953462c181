// How "Change it!" reads the typed answer: verdict and rounded object number.

#include "core/formats/object_number_answer.h"

#include <doctest/doctest.h>

#include <string>

using namespace kelvarin;

// Feeds typed texts to ReadObjectNumberAnswer and compares the verdict and, for accepted answers,
// the number. The table covers range, rounding, blanks and malformed text; the second test sweeps
// whole numbers across both ends of the range.
TEST_CASE("ReadObjectNumberAnswer: the verdict and the rounded object number")
{
    struct Row {
        const char* name;
        std::string text;
        AnswerVerdict verdict;
        // Compared only where the verdict is Accepted; the 0 in the other rows has no meaning.
        int value;
    };
    using enum AnswerVerdict;
    // The range is judged before rounding: 255.4 would round to 255 but is rejected. The far
    // digits rule out reading through a double, which would turn 12.5000000000000000000001 into
    // 12.5 and give 12 instead of 13. The NUL row splits its literal because "\02" in one piece
    // would be a single octal escape.
    const Row rows[] = {
        {"0", "0", Accepted, 0},
        {"255", "255", Accepted, 255},
        {"256", "256", OutOfRange, 0},
        {"-1", "-1", OutOfRange, 0},
        // The range is tested on the number as typed, fraction included.
        {"255.4", "255.4", OutOfRange, 0},
        {"-0.3", "-0.3", OutOfRange, 0},
        {"255.0", "255.0", Accepted, 255},
        {"255 and a far fraction", "255.0000000000000000000001", OutOfRange, 0},
        {"-0", "-0", Accepted, 0},
        {"-0.000", "-0.000", Accepted, 0},
        {"-0.0000000000000000000001", "-0.0000000000000000000001", OutOfRange, 0},
        {"many leading zeros", "0000000000000000000000000012", Accepted, 12},
        {"a long number", "1000000000000000000000000000", OutOfRange, 0},
        // Rounding: to the nearest, a half to the even neighbour.
        {"12.5", "12.5", Accepted, 12},
        {"13.5", "13.5", Accepted, 14},
        {"0.5", "0.5", Accepted, 0},
        {"254.5", "254.5", Accepted, 254},
        {"253.5", "253.5", Accepted, 254},
        {"12.49999", "12.49999", Accepted, 12},
        {"12.5 and a far digit", "12.5000000000000000000001", Accepted, 13},
        {"12.50000", "12.50000", Accepted, 12},
        {"254.6", "254.6", Accepted, 255},
        {".5", ".5", Accepted, 0},
        {".51", ".51", Accepted, 1},
        {"7.", "7.", Accepted, 7},
        {"plus sign", "+7", Accepted, 7},
        // Blanks around the number are ignored, not inside it.
        {"blanks around", " 7 ", Accepted, 7},
        {"tabs and line breaks around", "\t 42\r\n", Accepted, 42},
        {"blank inside", "1 2", NotANumber, 0},
        {"blank after the sign", "- 1", NotANumber, 0},
        // The empty text is Cancel; everything else that is not a number is
        // rejected.
        {"empty", "", Empty, 0},
        {"blanks only", "   ", NotANumber, 0},
        {"letters", "abc", NotANumber, 0},
        {"number then letters", "12abc", NotANumber, 0},
        {"exponent", "1e2", NotANumber, 0},
        {"nan", "nan", NotANumber, 0},
        {"inf", "inf", NotANumber, 0},
        {"-inf", "-inf", NotANumber, 0},
        {"hexadecimal", "0x10", NotANumber, 0},
        {"comma decimal", "12,5", NotANumber, 0},
        {"point alone", ".", NotANumber, 0},
        {"sign alone", "-", NotANumber, 0},
        {"two signs", "+-1", NotANumber, 0},
        {"two points", "1.2.3", NotANumber, 0},
        {"NUL inside", std::string("1\0" "2", 3), NotANumber, 0},
        {"full-width digits", "\xef\xbc\x91\xef\xbc\x92", NotANumber, 0},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const ObjectNumberAnswer answer = ReadObjectNumberAnswer(r.text);
        CHECK(answer.verdict == r.verdict);
        // For a rejected answer the value is left unchecked, so callers should look at the verdict
        // first.
        if (r.verdict == AnswerVerdict::Accepted)
            CHECK(int(answer.value) == r.value);
    }
}

TEST_CASE("every whole number reads as itself, or is out of range")
{
    // Counted by hand so that a broad failure does not fill the output with hundreds of messages.
    int faults = 0;
    // Runs past both limits, so -1 and 256 are tried as well as 0 and 255.
    for (int n = -300; n <= 300; ++n) {
        const ObjectNumberAnswer answer = ReadObjectNumberAnswer(std::to_string(n));
        const bool inRange = n >= 0 && n <= 255;
        const bool right = inRange ? answer.verdict == AnswerVerdict::Accepted && int(answer.value) == n
                                   : answer.verdict == AnswerVerdict::OutOfRange;
        // The count rises for each wrong reading, but only the first five are reported one by one.
        // The order matters: the increment runs only when the reading was wrong.
        if (!right && ++faults <= 5)
            FAIL_CHECK(("wrong reading of " + std::to_string(n)));
    }
    CHECK(faults == 0);
}
