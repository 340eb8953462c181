#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvarin::cli {

// The core's files and images speak std::byte; the patch code speaks
// std::uint8_t. The same bytes seen the patch code's way (std::as_bytes sees
// them the other way).
inline std::span<const std::uint8_t> AsUint8(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

} // namespace kelvarin::cli
