// Fuzzes the reader of the number typed into "Change it!": any text gets a
// verdict without fault; the empty text alone is Empty; an accepted number is
// an object number that reads back as itself.

#include "core/formats/object_number_answer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kelvarin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ObjectNumberAnswer answer = ReadObjectNumberAnswer(text);
    if ((answer.verdict == AnswerVerdict::Empty) != text.empty())
        std::abort();
    if (answer.verdict == AnswerVerdict::Accepted) {
        const ObjectNumberAnswer again = ReadObjectNumberAnswer(std::to_string(answer.value));
        if (again.verdict != AnswerVerdict::Accepted || again.value != answer.value)
            std::abort();
    }
    return 0;
}
