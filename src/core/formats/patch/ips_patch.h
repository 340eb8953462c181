#pragma once

#include "core/formats/patch/patch_outcome.h"

#include <cstdint>
#include <span>

namespace kelvarin::patch {

// IPS: "PATCH", then records of a 3-byte offset, a 2-byte length and the
// bytes (or, for length 0, a 2-byte count and one byte to repeat), then "EOF".
// All numbers are big-endian.
inline constexpr std::uint32_t kIpsEndMarkerOffset = 0x454F46; // "EOF" read as an offset
inline constexpr std::uint64_t kIpsMaxFileSize = 0x1000000;    // 3-byte offsets

bool LooksLikeIpsPatch(std::span<const std::uint8_t> patch);

// An IPS patch that turns source into target. Both must have the same length,
// at most 16 MiB; throws std::invalid_argument otherwise. No record ever starts
// at the offset that would read as the end marker.
Bytes MakeIpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

// Applies an IPS patch to a copy of source. Refuses records that would write
// past the end of source and a truncation length other than source's own.
PatchOutcome ApplyIpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

} // namespace kelvarin::patch
