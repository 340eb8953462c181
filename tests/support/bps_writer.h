#pragma once

// Hand-made BPS patches for tests: any action, any size, right or wrong, to
// drive the patch reader over every path. Made patches come from the program.

#include "core/formats/patch/crc32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelvarin::testing {

// A BPS patch body (everything before the CRCs) sealed with the footer: the
// source's and the target's CRC32 as given, right or wrong, then the CRC32 of
// all that comes before it.
inline std::vector<std::uint8_t> SealedBps(std::vector<std::uint8_t> body, std::uint32_t sourceCrc,
                                           std::uint32_t targetCrc)
{
    const auto put32 = [&body](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            body.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    put32(sourceCrc);
    put32(targetCrc);
    put32(patch::Crc32(body));
    return body;
}

class BpsWriter {
public:
    BpsWriter(std::uint64_t sourceSize, std::uint64_t targetSize, std::span<const std::uint8_t> metadata = {})
        : out_{'B', 'P', 'S', '1'}
    {
        Number(sourceSize);
        Number(targetSize);
        Number(metadata.size());
        out_.insert(out_.end(), metadata.begin(), metadata.end());
    }

    // The format's number: 7 bits a byte, the last marked by its top bit, each
    // continuation adding one.
    BpsWriter& Number(std::uint64_t value)
    {
        for (;;) {
            const auto digit = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
            if (value == 0) {
                out_.push_back(static_cast<std::uint8_t>(0x80 | digit));
                return *this;
            }
            out_.push_back(digit);
            --value;
        }
    }
    BpsWriter& SourceRead(std::uint64_t length) { return Action(0, length); }
    BpsWriter& TargetRead(std::span<const std::uint8_t> bytes)
    {
        Action(1, bytes.size());
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Copies with the offset as the format stores it: relative to the end of
    // the last copy of that kind, `back` for a step backwards.
    BpsWriter& SourceCopy(std::uint64_t length, std::uint64_t step, bool back = false)
    {
        return Action(2, length).Number(step << 1 | (back ? 1 : 0));
    }
    BpsWriter& TargetCopy(std::uint64_t length, std::uint64_t step, bool back = false)
    {
        return Action(3, length).Number(step << 1 | (back ? 1 : 0));
    }

    std::vector<std::uint8_t> Finish(std::uint32_t sourceCrc, std::uint32_t targetCrc) const
    {
        return SealedBps(out_, sourceCrc, targetCrc);
    }

private:
    BpsWriter& Action(int action, std::uint64_t length) { return Number((length - 1) << 2 | static_cast<std::uint64_t>(action)); }

    std::vector<std::uint8_t> out_;
};

} // namespace kelvarin::testing
