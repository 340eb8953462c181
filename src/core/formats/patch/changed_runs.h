#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kelvarin::patch {

// A stretch of bytes, begin to end (exclusive).
struct ByteRun {
    std::size_t begin;
    std::size_t end;
};

// The maximal runs of bytes where target differs from source (same length),
// in order. Each run is joined to the one before it when
// joinAcross(last, begin, end) says that carrying the unchanged gap between
// them inside one change costs no more than a change of its own: each format
// weighs that by what its records cost.
template <typename JoinAcross>
std::vector<ByteRun> ChangedRuns(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                 JoinAcross joinAcross)
{
    // Most of an edited image is as it was: equal stretches are passed over
    // a block at a time, compared with memcmp, and byte by byte only where a
    // block holds a change.
    constexpr std::size_t kBlock = 4096;
    std::vector<ByteRun> runs;
    for (std::size_t i = 0; i < source.size();) {
        if (i % kBlock == 0 && source.size() - i >= kBlock &&
            std::memcmp(source.data() + i, target.data() + i, kBlock) == 0) {
            i += kBlock;
            continue;
        }
        if (source[i] == target[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < source.size() && source[end] != target[end])
            ++end;
        if (!runs.empty() && joinAcross(runs.back(), i, end))
            runs.back().end = end;
        else
            runs.push_back({i, end});
        i = end;
    }
    return runs;
}

} // namespace kelvarin::patch
