#pragma once

#include "core/formats/patch/patch_outcome.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kelvarin::patch {

// BPS ("beat"): "BPS1", the source, target and metadata sizes as variable-length
// numbers, the metadata, a list of actions that write the target from start to
// end, and the CRC32s of source, target and the patch itself (little-endian).
bool LooksLikeBpsPatch(std::span<const std::uint8_t> patch);

// What a BPS patch says of the file it applies to and the file it makes:
// read from its start and its footer, without applying it.
struct BpsSummary {
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
};

// Nothing when the patch is no BPS patch or too damaged to say.
std::optional<BpsSummary> ReadBpsSummary(std::span<const std::uint8_t> patch);

// A BPS patch that turns source into target; both must have the same length
// (throws std::invalid_argument otherwise).
Bytes MakeBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

// Applies a BPS patch after checking the patch's own CRC32, the source's size
// and CRC32; checks the result's CRC32. Refuses a patch whose target length
// differs from the source's, and every action that would read or write out of
// bounds.
PatchOutcome ApplyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

} // namespace kelvarin::patch
