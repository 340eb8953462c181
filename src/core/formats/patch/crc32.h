#pragma once

#include <cstdint>
#include <span>

namespace kelvarin::patch {

// The CRC-32 of zip, PNG and BPS (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace kelvarin::patch
