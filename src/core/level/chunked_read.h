#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvarin {

// Collects what `readChunk(buffer, size)` gives, chunk by chunk, until it
// gives 0 (the end): the bytes, or nothing as soon as there are more than
// `limit` of them. Each platform's file layer reads its own way, and
// kelvarin-cli its standard input.
template <typename ReadChunk>
std::optional<std::vector<std::uint8_t>> ReadChunksUpTo(std::size_t limit, ReadChunk readChunk)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = readChunk(chunk, sizeof chunk);
        if (got == 0)
            return bytes;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

} // namespace kelvarin
