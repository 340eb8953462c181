#pragma once

#include <cstdint>
#include <vector>

namespace kelvarin::patch {

using Bytes = std::vector<std::uint8_t>;

// Why a patch could not be applied. The patch formats here patch a file in
// place: a patch that would write past the file's end or change its length
// is refused like a damaged one.
enum class PatchFault {
    None,
    NotAPatch,          // the format's magic is missing
    Truncated,          // the patch ends inside a record, an action or its header
    MissingEndMarker,   // IPS: no "EOF" marker
    DataAfterEnd,       // IPS: bytes after the end marker that are no length
    EmptyRunRecord,     // IPS: a run-length record of length 0
    WritesOutsideFile,  // a record or action would write past the file's end
    ChangesFileLength,  // the patch would make the file longer or shorter
    SourceSizeMismatch, // BPS: made for a file of another length
    SourceCrcMismatch,  // BPS: made for another file
    TargetCrcMismatch,  // BPS: the result is not the file the patch was made from
    PatchCrcMismatch,   // BPS: the patch itself is damaged
    CopyOutOfBounds,    // BPS: a copy reads outside the file or target bytes not yet written
    IncompleteTarget,   // BPS: the actions end before the whole file is written
    NumberTooLarge,     // BPS: a number that does not fit in 64 bits
};

// The patched file, or the fault and the offset in the patch where it lies.
struct PatchOutcome {
    Bytes target;
    PatchFault fault = PatchFault::None;
    std::uint64_t patchOffset = 0;

    bool ok() const { return fault == PatchFault::None; }

    static PatchOutcome Failed(PatchFault fault, std::uint64_t patchOffset)
    {
        PatchOutcome outcome;
        outcome.fault = fault;
        outcome.patchOffset = patchOffset;
        return outcome;
    }
};

} // namespace kelvarin::patch
