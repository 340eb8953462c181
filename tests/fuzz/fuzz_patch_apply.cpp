// Fuzzes the IPS and BPS appliers on arbitrary patches, each judged against
// a plain reference applier written here from the formats alone: the
// applier accepts exactly the patches the reference accepts, and makes the
// same bytes. For BPS, where the CRC32s of the patch and the source are
// right, the applier works through the actions exactly when the reference
// does, and what the patch says of itself matches. A patch accepted for a
// small file is made again by the writer of its format, and that patch gives
// the same file.
//
// The first input byte picks the format and the file patched; the rest is
// the patch.
//
//   bit 0   IPS (0) or BPS (1)
//   IPS: bit 1 patches the 524,800-byte image of tests/data/flips; else the
//        next two bytes give the length of a small file (0 to 65,535).
//   BPS: the patch names the file's length: the image of tests/data/flips
//        with or without its copier header, a small file of that length,
//        or none. Bit 1 clear: the rest is the patch without its last 12
//        bytes, and the three CRC32s are put after it as a well-made patch
//        has them (the target's is the reference's result), except that
//        bits 2, 3 and 4 spoil the source's, the target's and the patch's
//        own. Bit 1 set: the rest is the whole patch as it is.

#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/ips_patch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Span = std::span<const std::uint8_t>;

constexpr std::size_t kHeaderBytes = 512;
// An accepted patch is made again by the writer for small files only: for
// the image that would take most of the target's time.
constexpr std::size_t kLargestRemade = 65536;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

const Bytes& FlipsImage()
{
    static const Bytes image = [] {
        Bytes bytes;
        std::FILE* file = std::fopen(KELVARIN_FLIPS_DATA "/original.smc", "rb");
        Require(file != nullptr);
        std::uint8_t buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
        Require(bytes.size() == 524800);
        return bytes;
    }();
    return image;
}

// A small file of any length up to 64 KiB: bytes that repeat seldom, so that
// a copy from the wrong place shows.
Span SmallFile(std::size_t length)
{
    static const Bytes bytes = [] {
        Bytes b(65536);
        std::uint32_t state = 0x12345678u;
        for (std::uint8_t& byte : b) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        return b;
    }();
    return Span(bytes).first(length);
}

// CRC-32 (reflected 0xEDB88320), computed here from its definition. It is
// the judge, not the code under test: it is left out of the coverage the
// fuzzer steers by, which would cost a comparison traced for every byte.
__attribute__((no_sanitize("coverage"))) std::uint32_t ReferenceCrc32(Span bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t CrcOf(Span bytes)
{
    // The image's CRC is asked for on most of its inputs; it is worked out once.
    static const std::uint32_t image = ReferenceCrc32(FlipsImage());
    static const std::uint32_t headerless = ReferenceCrc32(Span(FlipsImage()).subspan(kHeaderBytes));
    if (bytes.data() == FlipsImage().data() && bytes.size() == FlipsImage().size())
        return image;
    if (bytes.data() == FlipsImage().data() + kHeaderBytes && bytes.size() == FlipsImage().size() - kHeaderBytes)
        return headerless;
    return ReferenceCrc32(bytes);
}

// IPS as the format reads: "PATCH"; records of a 3-byte offset, a 2-byte
// length and that many bytes, or length 0, a 2-byte count and the byte to
// repeat; the offset "EOF" ends them, and may be followed by the file's
// length in 3 bytes. A patch here keeps the file's length: no record may
// write past its end, nor an empty run appear. The patched file goes to
// `file`, whose memory is kept from one input to the next.
bool ReferenceIps(Span source, Span patch, Bytes& file)
{
    if (patch.size() < 5 || std::memcmp(patch.data(), "PATCH", 5) != 0)
        return false;
    file.assign(source.begin(), source.end());
    std::size_t at = 5;
    const auto has = [&](std::size_t count) { return patch.size() - at >= count; };
    const auto number = [&](int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | patch[at++];
        return value;
    };
    for (;;) {
        if (!has(3))
            return false;
        const std::uint32_t offset = number(3);
        if (offset == 0x454F46)
            break;
        if (!has(2))
            return false;
        const std::uint32_t length = number(2);
        if (length == 0) {
            if (!has(3))
                return false;
            const std::uint32_t count = number(2);
            const std::uint8_t value = patch[at++];
            if (count == 0 || offset + count > file.size())
                return false;
            for (std::uint32_t i = 0; i < count; ++i)
                file[offset + i] = value;
        } else {
            if (!has(length) || offset + length > file.size())
                return false;
            for (std::uint32_t i = 0; i < length; ++i)
                file[offset + i] = patch[at++];
        }
    }
    if (patch.size() - at == 3)
        return number(3) == file.size();
    return at == patch.size();
}

// BPS as the format reads, up to its footer: "BPS1", the source, target and
// metadata sizes, the metadata, then actions until the footer. Numbers are 7
// bits a byte, least significant first, the last byte's top bit set, and each
// further byte adds one to the step; here they are summed without bound and
// refused past 64 bits. The CRC32s are not checked here.
class ReferenceBps {
public:
    explicit ReferenceBps(Span patch) : patch_(patch) {}

    // The target goes to `target`, whose memory is kept from one input to
    // the next.
    bool Apply(Span source, Bytes& target)
    {
        if (patch_.size() < 16 || std::memcmp(patch_.data(), "BPS1", 4) != 0)
            return false;
        end_ = patch_.size() - 12;
        at_ = 4;
        const auto sourceSize = Number();
        const auto targetSize = Number();
        const auto metadataSize = Number();
        if (!sourceSize || !targetSize || !metadataSize || *sourceSize != source.size() || *targetSize != *sourceSize
            || *metadataSize > end_ - at_)
            return false;
        at_ += static_cast<std::size_t>(*metadataSize);

        const std::size_t size = source.size();
        target.resize(size);
        std::size_t written = 0;
        __int128 sourceAt = 0;
        __int128 targetAt = 0;
        while (at_ < end_) {
            const auto command = Number();
            if (!command)
                return false;
            const __int128 length = static_cast<__int128>(*command >> 2) + 1;
            if (written + length > size)
                return false;
            const auto count = static_cast<std::size_t>(length);
            switch (*command & 3) {
            case 0: // the source's bytes at the same place
                std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(written), count,
                            target.begin() + static_cast<std::ptrdiff_t>(written));
                break;
            case 1: // bytes from the patch
                if (length > static_cast<__int128>(end_ - at_))
                    return false;
                for (std::size_t i = 0; i < count; ++i)
                    target[written + i] = patch_[at_++];
                break;
            case 2: { // bytes from elsewhere in the source
                const auto step = Number();
                if (!step)
                    return false;
                sourceAt += Signed(*step);
                if (sourceAt < 0 || sourceAt + length > static_cast<__int128>(size))
                    return false;
                for (std::size_t i = 0; i < count; ++i)
                    target[written + i] = source[static_cast<std::size_t>(sourceAt) + i];
                sourceAt += length;
                break;
            }
            default: { // bytes already written to the target, maybe overlapping
                const auto step = Number();
                if (!step)
                    return false;
                targetAt += Signed(*step);
                if (targetAt < 0 || targetAt >= static_cast<__int128>(written))
                    return false;
                for (std::size_t i = 0; i < count; ++i)
                    target[written + i] = target[static_cast<std::size_t>(targetAt++)];
                break;
            }
            }
            written += count;
        }
        return written == size;
    }

private:
    std::optional<std::uint64_t> Number()
    {
        unsigned __int128 value = 0;
        unsigned __int128 step = 1;
        for (;;) {
            if (at_ >= end_)
                return std::nullopt;
            const std::uint8_t byte = patch_[at_++];
            value += (byte & 0x7Fu) * step;
            if (value > UINT64_MAX)
                return std::nullopt;
            if (byte & 0x80u)
                return static_cast<std::uint64_t>(value);
            step <<= 7;
            value += step;
            if (value > UINT64_MAX)
                return std::nullopt;
        }
    }

    static __int128 Signed(std::uint64_t step)
    {
        const __int128 magnitude = step >> 1;
        return (step & 1) ? -magnitude : magnitude;
    }

    Span patch_;
    std::size_t end_ = 0;
    std::size_t at_ = 0;
};

// The source length a BPS patch names, read as the reference reads it.
std::optional<std::uint64_t> NamedSourceSize(Span patch)
{
    if (patch.size() < 5 || std::memcmp(patch.data(), "BPS1", 4) != 0)
        return std::nullopt;
    std::uint64_t value = 0;
    std::uint64_t step = 1;
    for (std::size_t at = 4; at < patch.size() && at < 14; ++at) {
        value += (patch[at] & 0x7Fu) * step;
        if (patch[at] & 0x80u)
            return value;
        step <<= 7;
        value += step;
    }
    return std::nullopt;
}

void PutLittleEndian32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t LittleEndian32(Span bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
           | static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// What both appliers must agree on; the fault of a refusal lies in the patch.
void Compare(const kelvarin::patch::PatchOutcome& outcome, bool accepted, const Bytes& reference, Span patch)
{
    Require(outcome.ok() == accepted);
    if (outcome.ok())
        Require(outcome.target == reference);
    else
        Require(outcome.patchOffset <= patch.size());
}

void FuzzIps(std::uint8_t mode, Span rest)
{
    using namespace kelvarin::patch;
    Span source;
    if (mode & 2) {
        source = FlipsImage();
    } else {
        if (rest.size() < 2)
            return;
        source = SmallFile(static_cast<std::size_t>(rest[0]) << 8 | rest[1]);
        rest = rest.subspan(2);
    }
    static Bytes expected;
    const bool accepted = ReferenceIps(source, rest, expected);
    const PatchOutcome outcome = ApplyIpsPatch(source, rest);
    Compare(outcome, accepted, expected, rest);
    if (outcome.ok() && source.size() <= kLargestRemade) {
        const Bytes again = MakeIpsPatch(source, outcome.target);
        const PatchOutcome reapplied = ApplyIpsPatch(source, again);
        Require(reapplied.ok() && reapplied.target == outcome.target);
    }
}

void FuzzBps(std::uint8_t mode, Span rest)
{
    using namespace kelvarin::patch;
    const Span image = FlipsImage();
    Span source;
    if (const auto size = NamedSourceSize(rest)) {
        if (*size == image.size())
            source = image;
        else if (*size == image.size() - kHeaderBytes)
            source = image.subspan(kHeaderBytes);
        else if (*size <= 65536)
            source = SmallFile(static_cast<std::size_t>(*size));
    }

    // The reference reads no further than the footer, whatever it holds: in
    // the first form it reads the body with room left for the footer.
    Bytes patch(rest.begin(), rest.end());
    if (!(mode & 2))
        patch.resize(rest.size() + 12);
    static Bytes expected;
    const bool applies = ReferenceBps(patch).Apply(source, expected);
    const std::uint32_t expectedCrc = applies ? CrcOf(expected) : 0;
    if (!(mode & 2)) {
        // The footer a well-made patch would have, unless spoilt on purpose.
        patch.resize(rest.size());
        PutLittleEndian32(patch, CrcOf(source) ^ (mode & 4 ? 1u : 0u));
        PutLittleEndian32(patch, (applies ? expectedCrc : CrcOf(source)) ^ (mode & 8 ? 1u : 0u));
        PutLittleEndian32(patch, ReferenceCrc32(patch) ^ (mode & 16 ? 1u : 0u));
    }
    const PatchOutcome outcome = ApplyBpsPatch(source, patch);
    if (patch.size() < 16) { // no room for the magic and the footer
        Require(!outcome.ok() && !applies);
        return;
    }
    const std::size_t footer = patch.size() - 12;
    const bool sourceCrcRight = LittleEndian32(patch, footer) == CrcOf(source);
    const bool targetCrcRight = applies && LittleEndian32(patch, footer + 4) == expectedCrc;
    const bool patchCrcRight = LittleEndian32(patch, footer + 8) == ReferenceCrc32(Span(patch).first(footer + 8));
    Compare(outcome, applies && sourceCrcRight && targetCrcRight && patchCrcRight, expected, patch);
    // Where the patch's own CRC32 and the source's are right, the applier
    // works through the actions exactly when the reference does; a target's
    // CRC32 that is wrong is then the only fault left.
    if (sourceCrcRight && patchCrcRight)
        Require((outcome.ok() || outcome.fault == PatchFault::TargetCrcMismatch) == applies);
    if (!outcome.ok())
        return;

    // What the patch says of itself, read without applying it.
    const auto summary = ReadBpsSummary(patch);
    Require(summary && summary->sourceSize == source.size() && summary->targetSize == source.size()
            && summary->sourceCrc == CrcOf(source) && summary->targetCrc == expectedCrc);
    if (source.size() <= kLargestRemade) {
        const Bytes again = MakeBpsPatch(source, outcome.target);
        const PatchOutcome reapplied = ApplyBpsPatch(source, again);
        Require(reapplied.ok() && reapplied.target == outcome.target);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const Span rest(data + 1, size - 1);
    if (mode & 1)
        FuzzBps(mode, rest);
    else
        FuzzIps(mode, rest);
    return 0;
}
