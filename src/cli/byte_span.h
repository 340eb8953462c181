#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvarin::cli {

// The core's files and images speak std::byte; the patch code speaks
// std::uint8_t. The same bytes seen either way.
inline std::span<const std::uint8_t> AsUint8(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

inline std::vector<std::byte> ToStdBytes(const std::vector<std::uint8_t>& bytes)
{
    const auto* first = reinterpret_cast<const std::byte*>(bytes.data());
    return std::vector<std::byte>(first, first + bytes.size());
}

} // namespace kelvarin::cli
