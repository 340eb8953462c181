/*
 * Makes and applies BPS patches for files whose length stays the same. A patch is the magic, three
 * numbers (source size, target size, metadata size), the metadata, a run of actions and a footer
 * of three CRC32s. MakeBpsPatch turns the changed runs into actions through BpsEncoder;
 * ApplyBpsPatch checks sizes and checksums, then replays the actions through PatchReader to fill
 * the target from front to back. PatchReader::Number and BpsEncoder::PutNumber are mirror images,
 * and ActionSize predicts the length of what PutNumber writes, so the three have to change
 * together.
 */
#include "core/formats/patch/bps_patch.h"

#include "core/formats/patch/changed_runs.h"

#include "core/formats/patch/crc32.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvarin::patch {
namespace {

constexpr std::uint8_t kMagic[] = {'B', 'P', 'S', '1'};
constexpr std::size_t kFooterSize = 12; // source, target and patch CRC32

// The values are the low two bits of an action's number in the patch, so they are part of the
// format.
enum Action : int { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

void PutLittleEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The caller must make sure that four bytes follow `at`; nothing is checked here.
std::uint32_t GetLittleEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Reads the patch's numbers and bytes up to the footer, remembering where a
// fault lies.
class PatchReader {
public:
    // `end` is where the footer starts, so checksum bytes are not read as numbers or data. Reading
    // begins behind the magic, so the caller checks the patch's minimum size first.
    PatchReader(std::span<const std::uint8_t> patch, std::size_t end) : patch_(patch), end_(end) {}

    std::size_t position() const { return at_; }
    bool AtEnd() const { return at_ >= end_; }
    std::size_t Left() const { return end_ - at_; }
    // Skip and Take do not check the count. It must not exceed Left(), or at_ would pass end_ and
    // Left() would wrap around.
    void Skip(std::size_t count) { at_ += count; }
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        auto bytes = patch_.subspan(at_, count);
        at_ += count;
        return bytes;
    }

    // The format's number: 7 bits a byte, the last byte marked by its top bit,
    // and each continuation adding one so that every value has one encoding.
    std::optional<std::uint64_t> Number(PatchFault& fault)
    {
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t value = 0;
        std::uint64_t shift = 1;
        for (;;) {
            if (at_ >= end_) {
                fault = PatchFault::Truncated;
                return std::nullopt;
            }
            const std::uint8_t byte = patch_[at_++];
            const std::uint64_t digit = byte & 0x7Fu;
            // The division shows whether digit * shift would overflow without computing it; the
            // next test does the same for the sum.
            if (digit != 0 && shift > kMax / digit) {
                fault = PatchFault::NumberTooLarge;
                return std::nullopt;
            }
            if (digit * shift > kMax - value) {
                fault = PatchFault::NumberTooLarge;
                return std::nullopt;
            }
            value += digit * shift;
            if (byte & 0x80u)
                return value;
            if (shift > (kMax >> 7) || (shift << 7) > kMax - value) {
                fault = PatchFault::NumberTooLarge;
                return std::nullopt;
            }
            // Adding the new shift is the "one" for each continuation. The bytes 00 81 read as 0,
            // then + 128, then + 1 * 128, which is 256; 00 80 is 128.
            shift <<= 7;
            value += shift;
        }
    }

private:
    std::span<const std::uint8_t> patch_;
    std::size_t end_;
    std::size_t at_ = sizeof kMagic;
};

// Moves a copy's base by the signed offset stored as (magnitude << 1) | sign;
// false when that leaves [0, limit].
bool MoveBase(std::uint64_t& base, std::uint64_t encoded, std::uint64_t limit)
{
    // An encoded 6 moves the base 3 forward and 7 moves it 3 back. The tests compare before adding
    // or subtracting, so nothing wraps, and a refused move leaves the base as it was.
    const std::uint64_t magnitude = encoded >> 1;
    if (encoded & 1u) {
        if (magnitude > base)
            return false;
        base -= magnitude;
    } else {
        if (magnitude > limit || base > limit - magnitude)
            return false;
        base += magnitude;
    }
    return true;
}

// Writes a BPS patch action by action; the patches made here only read
// from the source in place or carry target bytes.
class BpsEncoder {
public:
    // Writes the whole header at once; the actions then follow in target order, and Finish comes
    // last.
    BpsEncoder(std::uint64_t sourceSize, std::uint64_t targetSize) : out_(std::begin(kMagic), std::end(kMagic))
    {
        PutNumber(sourceSize);
        PutNumber(targetSize);
        PutNumber(0); // no metadata
    }

    // The next `length` target bytes are the source bytes at the same offset.
    void SourceRead(std::uint64_t length) { PutAction(kSourceRead, length); }

    // The next target bytes are these.
    void TargetRead(std::span<const std::uint8_t> bytes)
    {
        PutAction(kTargetRead, bytes.size());
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

    // Appends the three CRC32s and gives the patch.
    Bytes Finish(std::uint32_t sourceCrc, std::uint32_t targetCrc)
    {
        // The buffer is moved out, magic and header included, so an encoder gives one patch only.
        Bytes patch = std::move(out_);
        out_.clear();
        PutLittleEndian32(patch, sourceCrc);
        PutLittleEndian32(patch, targetCrc);
        // The patch's own checksum also covers the two checksums before it, so it has to be
        // computed after they are appended.
        PutLittleEndian32(patch, Crc32(patch));
        return patch;
    }

private:
    void PutNumber(std::uint64_t value)
    {
        for (;;) {
            const auto digit = static_cast<std::uint8_t>(value & 0x7Fu);
            value >>= 7;
            if (value == 0) {
                out_.push_back(static_cast<std::uint8_t>(0x80u | digit));
                return;
            }
            out_.push_back(digit);
            // Undoes the one that the reader adds for each continuation. 256 leaves 2 after the
            // first digit, becomes 1 here, and is written as 00 81.
            --value;
        }
    }

    void PutAction(int action, std::uint64_t length)
    {
        // The length is stored less one, so 0 would wrap to a huge number.
        if (length == 0)
            throw std::invalid_argument("a BPS action covers at least one byte");
        // Carrying 5 bytes gives (4 << 2) | 1 = 17, written as the single byte 91 in hex.
        PutNumber(((length - 1) << 2) | static_cast<std::uint64_t>(action));
    }

    Bytes out_;
};

// The bytes an action of that length takes in the patch, its data aside.
std::size_t ActionSize(std::uint64_t length)
{
    // Runs the same steps as PutNumber without writing. The action's two bits can be left out, as
    // they do not change the size. A length of 32 gives 124 and takes one byte, 33 gives 128 and
    // takes two. The length must be at least 1.
    std::uint64_t value = (length - 1) << 2;
    std::size_t size = 1;
    while ((value >>= 7) != 0) {
        --value;
        ++size;
    }
    return size;
}

} // namespace

bool LooksLikeBpsPatch(std::span<const std::uint8_t> patch)
{
    return patch.size() >= sizeof kMagic && std::memcmp(patch.data(), kMagic, sizeof kMagic) == 0;
}

// Reads only the header numbers and the footer. No checksum is verified, so a summary does not
// mean that the patch will apply.
std::optional<BpsSummary> ReadBpsSummary(std::span<const std::uint8_t> patch)
{
    if (!LooksLikeBpsPatch(patch) || patch.size() < sizeof kMagic + kFooterSize)
        return std::nullopt;
    const std::size_t footer = patch.size() - kFooterSize;
    PatchReader reader(patch, footer);
    PatchFault fault = PatchFault::None;
    const auto sourceSize = reader.Number(fault);
    const auto targetSize = sourceSize ? reader.Number(fault) : std::nullopt;
    if (!targetSize)
        return std::nullopt;
    // The footer holds the source's CRC32 first, then the target's, then the patch's own.
    return BpsSummary{*sourceSize, *targetSize, GetLittleEndian32(patch, footer), GetLittleEndian32(patch, footer + 4)};
}

Bytes MakeBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    if (source.size() != target.size())
        throw std::invalid_argument("BPS patches here keep the file's length");

    // Unchanged stretches are read from the source, changed ones carried along.
    // A short unchanged gap between two changes is carried along too when
    // that costs no more bytes than the two extra actions would.
    const auto cheaperJoined = [](const ByteRun& last, std::size_t begin, std::size_t end) {
        const std::size_t gap = begin - last.end;
        const std::size_t split = ActionSize(last.end - last.begin) + ActionSize(gap) + ActionSize(end - begin);
        // Two one-byte changes with a gap of 2 cost 3 bytes either way and are joined; with a gap
        // of 3, joining costs 4 against 3 and they stay apart.
        const std::size_t joined = ActionSize(end - last.begin) + gap;
        return joined <= split;
    };
    const std::vector<ByteRun> runs = ChangedRuns(source, target, cheaperJoined);

    BpsEncoder encoder(source.size(), target.size());
    std::size_t written = 0;
    for (const ByteRun& run : runs) {
        // A change at the very start has nothing unchanged before it, and the encoder throws for
        // an action of length 0.
        if (run.begin > written)
            encoder.SourceRead(run.begin - written);
        encoder.TargetRead(target.subspan(run.begin, run.end - run.begin));
        written = run.end;
    }
    // Covers the tail after the last change, or the whole file when nothing differs.
    if (written < source.size())
        encoder.SourceRead(source.size() - written);
    return encoder.Finish(Crc32(source), Crc32(target));
}

// Gives the patched bytes, or the first fault found with an offset in the patch. The source is not
// modified, and the target is returned only after its own checksum has matched.
PatchOutcome ApplyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch)
{
    if (!LooksLikeBpsPatch(patch))
        return PatchOutcome::Failed(PatchFault::NotAPatch, 0);
    if (patch.size() < sizeof kMagic + kFooterSize)
        return PatchOutcome::Failed(PatchFault::Truncated, patch.size());

    const std::size_t footer = patch.size() - kFooterSize;
    // Checked before any number is read, so a damaged patch is reported as such and not as some
    // odd fault further in. The last four bytes are the checksum itself and are left out.
    if (Crc32(patch.first(patch.size() - 4)) != GetLittleEndian32(patch, patch.size() - 4))
        return PatchOutcome::Failed(PatchFault::PatchCrcMismatch, patch.size() - 4);

    PatchReader reader(patch, footer);
    PatchFault fault = PatchFault::None;
    const auto sourceSize = reader.Number(fault);
    const auto targetSize = sourceSize ? reader.Number(fault) : std::nullopt;
    // Each number is read only if the one before it succeeded, so a single test covers all three,
    // and `fault` and the position belong to the first failure.
    const auto metadataSize = targetSize ? reader.Number(fault) : std::nullopt;
    if (!metadataSize)
        return PatchOutcome::Failed(fault, reader.position());
    if (*sourceSize != source.size())
        return PatchOutcome::Failed(PatchFault::SourceSizeMismatch, sizeof kMagic);
    if (Crc32(source) != GetLittleEndian32(patch, footer))
        return PatchOutcome::Failed(PatchFault::SourceCrcMismatch, footer);
    // Equal sizes are relied on below: one `size` bounds both the source and the target.
    if (*targetSize != *sourceSize)
        return PatchOutcome::Failed(PatchFault::ChangesFileLength, sizeof kMagic);
    // Compared in 64 bits before the cast to std::size_t, and it keeps Skip within the patch body.
    if (*metadataSize > reader.Left())
        return PatchOutcome::Failed(PatchFault::Truncated, reader.position());
    reader.Skip(static_cast<std::size_t>(*metadataSize));

    PatchOutcome outcome;
    Bytes& target = outcome.target;
    target.resize(source.size());
    const std::uint64_t size = target.size();
    std::uint64_t written = 0;
    // Each kind of copy has its own base, kept from one action to the next; a stored offset is
    // relative to where the last copy of that kind ended.
    std::uint64_t sourceBase = 0;
    std::uint64_t targetBase = 0;
    while (!reader.AtEnd()) {
        const std::size_t actionStart = reader.position();
        const auto command = reader.Number(fault);
        if (!command)
            return PatchOutcome::Failed(fault, actionStart);
        const std::uint64_t length = (*command >> 2) + 1;
        // `written` never exceeds `size`, so the subtraction cannot wrap. This one test bounds the
        // writes of all four actions, and the reads of kSourceRead too, as it reads at the same
        // offset.
        if (length > size - written)
            return PatchOutcome::Failed(PatchFault::WritesOutsideFile, actionStart);

        switch (static_cast<int>(*command & 3u)) {
        case kSourceRead:
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(written), length,
                        target.begin() + static_cast<std::ptrdiff_t>(written));
            break;
        case kTargetRead: {
            if (length > reader.Left())
                return PatchOutcome::Failed(PatchFault::Truncated, actionStart);
            const auto bytes = reader.Take(static_cast<std::size_t>(length));
            std::copy(bytes.begin(), bytes.end(), target.begin() + static_cast<std::ptrdiff_t>(written));
            break;
        }
        case kSourceCopy: {
            const auto offset = reader.Number(fault);
            if (!offset)
                return PatchOutcome::Failed(fault, actionStart);
            // MoveBase keeps the base within the file, which makes the subtraction in the second
            // test valid.
            if (!MoveBase(sourceBase, *offset, size) || length > size - sourceBase)
                return PatchOutcome::Failed(PatchFault::CopyOutOfBounds, actionStart);
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(sourceBase), length,
                        target.begin() + static_cast<std::ptrdiff_t>(written));
            sourceBase += length;
            break;
        }
        case kTargetCopy: {
            const auto offset = reader.Number(fault);
            if (!offset)
                return PatchOutcome::Failed(fault, actionStart);
            // Only bytes already written may be read; byte by byte, since a
            // copy may overlap what it writes (a repeated run).
            if (!MoveBase(targetBase, *offset, size) || targetBase >= written)
                return PatchOutcome::Failed(PatchFault::CopyOutOfBounds, actionStart);
            // Both positions advance together, so the byte read has always been written already.
            // With 4 bytes written, a base of 3 and a length of 3, byte 3 is repeated into 4, 5
            // and 6.
            for (std::uint64_t n = 0; n < length; ++n)
                target[written + n] = target[targetBase++];
            break;
        }
        }
        written += length;
    }
    // The actions may run out early, and the rest of the target would then still hold the zeros
    // from resize.
    if (written != size)
        return PatchOutcome::Failed(PatchFault::IncompleteTarget, footer);
    if (Crc32(target) != GetLittleEndian32(patch, footer + 4))
        return PatchOutcome::Failed(PatchFault::TargetCrcMismatch, footer + 4);
    return outcome;
}

} // namespace kelvarin::patch
