#pragma once

#include "core/formats/patch/patch_outcome.h"

#include <cstdint>
#include <span>

namespace kelvarin::patch {

// BPS ("beat"): "BPS1", the source, target and metadata sizes as variable-length
// numbers, the metadata, a list of actions that write the target from start to
// end, and the CRC32s of source, target and the patch itself (little-endian).
bool LooksLikeBpsPatch(std::span<const std::uint8_t> patch);

// Writes a BPS patch action by action. Copies take absolute offsets; the
// encoder turns them into the format's offsets relative to the last copy.
class BpsEncoder {
public:
    BpsEncoder(std::uint64_t sourceSize, std::uint64_t targetSize, std::span<const std::uint8_t> metadata = {});

    // The next `length` target bytes are the source bytes at the same offset.
    void SourceRead(std::uint64_t length);
    // The next target bytes are these.
    void TargetRead(std::span<const std::uint8_t> bytes);
    // The next `length` target bytes are source bytes from sourceOffset on.
    void SourceCopy(std::uint64_t length, std::uint64_t sourceOffset);
    // The next `length` target bytes repeat target bytes from targetOffset on
    // (which may overlap the bytes being written, as for a run).
    void TargetCopy(std::uint64_t length, std::uint64_t targetOffset);

    // Appends the three CRC32s and gives the patch.
    Bytes Finish(std::uint32_t sourceCrc, std::uint32_t targetCrc);

private:
    void PutAction(int action, std::uint64_t length);
    void PutNumber(std::uint64_t value);
    void PutRelativeOffset(std::uint64_t& base, std::uint64_t offset);

    Bytes out_;
    std::uint64_t sourceBase_ = 0;
    std::uint64_t targetBase_ = 0;
};

// A BPS patch that turns source into target; both must have the same length
// (throws std::invalid_argument otherwise).
Bytes MakeBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

// Applies a BPS patch after checking the patch's own CRC32, the source's size
// and CRC32; checks the result's CRC32. Refuses a patch whose target length
// differs from the source's, and every action that would read or write out of
// bounds.
PatchOutcome ApplyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

} // namespace kelvarin::patch
