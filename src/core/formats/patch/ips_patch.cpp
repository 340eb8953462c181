/*
 * Builds and applies IPS patches between files of equal length. Making a patch merges nearby
 * changes into runs and writes each run as one or more records between the magic and the end
 * marker. Applying walks the records in patch order over a copy of the source, so where records
 * overlap the later one wins. A fault found while applying discards that copy and returns only the
 * fault and its offset.
 */
#include "core/formats/patch/ips_patch.h"

#include "core/formats/patch/changed_runs.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kelvarin::patch {
namespace {

constexpr std::uint8_t kMagic[] = {'P', 'A', 'T', 'C', 'H'};
constexpr std::uint8_t kEndMarker[] = {'E', 'O', 'F'};
constexpr std::size_t kMaxRecordLength = 0xFFFF;
// A record header costs 5 bytes, so fewer unchanged bytes between two changes
// are cheaper to carry inside one record.
constexpr std::size_t kLargestGapToBridge = 4;

// Emits the highest byte first: 0x1234 in 2 bytes gives 0x12, then 0x34. Bits above byteCount
// bytes are dropped silently, so callers must keep the value in range.
void PutBigEndian(Bytes& out, std::uint32_t value, int byteCount)
{
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Does no bounds check: the caller must first make sure that byteCount bytes remain from `at`.
std::uint32_t GetBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int byteCount)
{
    std::uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Writes the target's bytes [begin, end) as records of at most 65,535 bytes,
// none of them starting at the offset that spells "EOF".
void PutRecords(Bytes& out, std::span<const std::uint8_t> target, std::size_t begin, std::size_t end)
{
    if (begin == kIpsEndMarkerOffset)
        --begin; // carry one unchanged byte along; it is rewritten with its own value
    while (begin < end) {
        std::size_t length = std::min(kMaxRecordLength, end - begin);
        // This holds only when the length was capped at 65,535, so shortening it never leaves an
        // empty record. From 0x444F47 a full record would end at 0x454F46; one byte less makes the
        // next record start at 0x454F45 and carry the marker's offset inside it.
        if (begin + length == kIpsEndMarkerOffset && begin + length < end)
            --length; // the next record would start at the end marker's offset
        PutBigEndian(out, static_cast<std::uint32_t>(begin), 3);
        PutBigEndian(out, static_cast<std::uint32_t>(length), 2);
        out.insert(out.end(), target.begin() + static_cast<std::ptrdiff_t>(begin),
                   target.begin() + static_cast<std::ptrdiff_t>(begin + length));
        begin += length;
    }
}

} // namespace

bool LooksLikeIpsPatch(std::span<const std::uint8_t> patch)
{
    return patch.size() >= sizeof kMagic && std::memcmp(patch.data(), kMagic, sizeof kMagic) == 0;
}

Bytes MakeIpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    if (source.size() != target.size())
        throw std::invalid_argument("IPS patches here keep the file's length");
    // Exactly 16 MiB still passes, since its last byte lies at 0xFFFFFF, the highest 3-byte
    // offset.
    if (source.size() > kIpsMaxFileSize)
        throw std::invalid_argument("IPS cannot address a file larger than 16 MiB");

    Bytes out(std::begin(kMagic), std::end(kMagic));
    const auto shortGap = [](const ByteRun& last, std::size_t begin, std::size_t) {
        // last.end is exclusive, so the difference is the number of unchanged bytes: a run ending
        // at 10 absorbs one starting at 14, but not one starting at 15.
        return begin - last.end <= kLargestGapToBridge;
    };
    for (const ByteRun& run : ChangedRuns(source, target, shortGap))
        PutRecords(out, target, run.begin, run.end);
    out.insert(out.end(), std::begin(kEndMarker), std::end(kEndMarker));
    return out;
}

PatchOutcome ApplyIpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch)
{
    if (!LooksLikeIpsPatch(patch))
        return PatchOutcome::Failed(PatchFault::NotAPatch, 0);

    PatchOutcome outcome;
    outcome.target.assign(source.begin(), source.end());
    Bytes& target = outcome.target;
    std::size_t at = sizeof kMagic;
    for (;;) {
        const std::size_t recordStart = at;
        // Cannot wrap: `at` moves forward only after a check that the bytes it passes are there.
        const std::size_t left = patch.size() - at;
        if (left == 0)
            return PatchOutcome::Failed(PatchFault::MissingEndMarker, recordStart);
        if (left < 3)
            return PatchOutcome::Failed(PatchFault::Truncated, recordStart);
        const std::uint32_t offset = GetBigEndian(patch, at, 3);
        at += 3;
        // Tested before a length is read, because the marker has none.
        if (offset == kIpsEndMarkerOffset)
            break;
        if (patch.size() - at < 2)
            return PatchOutcome::Failed(PatchFault::Truncated, recordStart);
        const std::uint32_t length = GetBigEndian(patch, at, 2);
        at += 2;

        if (length == 0) { // a run: a 2-byte count and the byte to repeat
            if (patch.size() - at < 3)
                return PatchOutcome::Failed(PatchFault::Truncated, recordStart);
            const std::uint32_t count = GetBigEndian(patch, at, 2);
            const std::uint8_t value = patch[at + 2];
            at += 3;
            if (count == 0)
                return PatchOutcome::Failed(PatchFault::EmptyRunRecord, recordStart);
            // The copy never grows: in a 100-byte file, offset 98 takes a count of 2, but 3 is
            // refused.
            if (std::uint64_t{offset} + count > target.size())
                return PatchOutcome::Failed(PatchFault::WritesOutsideFile, recordStart);
            std::fill_n(target.begin() + offset, count, value);
        } else {
            if (patch.size() - at < length)
                return PatchOutcome::Failed(PatchFault::Truncated, recordStart);
            if (std::uint64_t{offset} + length > target.size())
                return PatchOutcome::Failed(PatchFault::WritesOutsideFile, recordStart);
            std::copy_n(patch.begin() + static_cast<std::ptrdiff_t>(at), length, target.begin() + offset);
            at += length;
        }
    }

    // A common extension puts the file's new length, 3 bytes, after the marker.
    const std::size_t trailing = patch.size() - at;
    // Only a length equal to the source's is accepted, and it changes nothing.
    if (trailing == 3) {
        if (GetBigEndian(patch, at, 3) != target.size())
            return PatchOutcome::Failed(PatchFault::ChangesFileLength, at);
    } else if (trailing != 0) {
        return PatchOutcome::Failed(PatchFault::DataAfterEnd, at);
    }
    return outcome;
}

} // namespace kelvarin::patch
