/*
 * Builds byte images that a seed makes repeatable, and writes, reads and compares files as byte
 * vectors. The image makers work in layers: random bytes first, the title over them, then, in the
 * overload with a grid, the level block. Two images of the same seed with different grids
 * therefore differ only inside that block.
 */
#include "support/synthetic_rom.h"

#include "core/level/rom_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kelvarin::testing {

Bytes RandomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    // The distribution is over int because the standard does not allow one over an 8-bit type;
    // each draw is then narrowed.
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(byte(engine)); });
    return bytes;
}

void OverwriteTitle(Bytes& rom, std::string_view title)
{
    // The title must fit between its offset and the end of rom; a shorter one leaves the bytes
    // behind it as they were.
    std::copy(title.begin(), title.end(), rom.begin() + static_cast<std::ptrdiff_t>(kRomTitleOffset));
}

Bytes MakeSyntheticRom(std::uint32_t seed)
{
    Bytes rom = RandomBytes(kRomImageSize, seed);
    OverwriteTitle(rom, kRomTitle);
    return rom;
}

Bytes MakeSyntheticRom(const LevelGrid& levels, std::uint32_t seed)
{
    Bytes rom = MakeSyntheticRom(seed);
    std::copy(levels.cells().begin(), levels.cells().end(),
              rom.begin() + static_cast<std::ptrdiff_t>(kLevelBlockOffset));
    return rom;
}

std::size_t CellFileOffset(int level, TilePosition tile)
{
    return static_cast<std::size_t>(LevelBlockOffset(RomForm::Headered))
           + static_cast<std::size_t>(LevelGrid::CellOffset(level, tile));
}

LevelGrid RandomLevelGrid(std::uint32_t seed)
{
    LevelGrid grid;
    const Bytes bytes = RandomBytes(grid.cells().size(), seed);
    std::copy(bytes.begin(), bytes.end(), grid.cells().begin());
    return grid;
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write test file " + path.string());
}

Bytes ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read test file " + path.string());
    // Stream buffer iterators take the bytes raw, where formatted reading would skip whitespace.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::size_t> DifferingOffsets(const Bytes& a, const Bytes& b)
{
    std::vector<std::size_t> offsets;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            offsets.push_back(i);
    }
    return offsets;
}

} // namespace kelvarin::testing
