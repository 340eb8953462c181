// Fuzzes the reader of stored window placement values: any text must give a
// finite number, and the text written for that number must read back as a
// number (never the fallback) within seven significant digits.

#include "core/formats/placement_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float fallback = -4321.5f;
    const float value = kelvarin::ReadPlacementValue(text, fallback);
    if (!std::isfinite(value))
        std::abort();

    const std::string written = kelvarin::PlacementValueText(value);
    const float reread = kelvarin::ReadPlacementValue(written, std::nanf(""));
    if (!std::isfinite(reread))
        std::abort();
    if (std::fabs(reread - value) > std::fabs(value) * 1e-6f + 1e-30f)
        std::abort();
    return 0;
}
