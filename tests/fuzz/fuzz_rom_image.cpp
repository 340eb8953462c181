// Fuzzes the ROM image check, the level load and the in-place save on
// arbitrary file contents and lengths.
//
// The first input byte picks the file's shape: the raw bytes as they are (any
// length), or a file of the ROM image's length with the rest of the input laid
// over it (so the title test and the load/save paths are reached). A file that
// the check recognises must load and, saved straight back, stay byte-identical.

#include "core/level/rom_image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = "fuzz-rom-" + std::to_string(::getpid()) + ".smc";
    return path;
}

void WriteAll(const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadAll()
{
    std::ifstream in(ScratchPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kelvarin;
    if (size == 0)
        return 0;
    const std::uint8_t shape = data[0];
    ++data;
    --size;

    std::vector<std::uint8_t> file;
    if (shape & 1) {
        file.assign(data, data + size);
    } else {
        // A whole image; the input fills the title and then the level block.
        file.assign(kRomImageSize, 0xA5);
        std::memcpy(file.data() + kRomTitleOffset, kRomTitle.data(), kRomTitle.size());
        if (shape & 2) {
            const std::size_t titleBytes = std::min<std::size_t>(size, kRomTitle.size());
            std::memcpy(file.data() + kRomTitleOffset, data, titleBytes);
            data += titleBytes;
            size -= titleBytes;
        }
        std::memcpy(file.data() + kLevelBlockOffset, data, std::min<std::size_t>(size, kLevelBlockSize));
    }
    WriteAll(file);

    const RomCheckResult result = CheckRomImage(ScratchPath());
    if (file.size() != kRomImageSize && result != RomCheckResult::RomWrongSize)
        std::abort();
    if (result == RomCheckResult::RomRecognised) {
        if (std::memcmp(file.data() + kRomTitleOffset, kRomTitle.data(), kRomTitle.size()) != 0)
            std::abort();
        LevelGrid grid;
        LoadLevels(ScratchPath(), grid);
        if (std::memcmp(grid.cells().data(), file.data() + kLevelBlockOffset, kLevelBlockSize) != 0)
            std::abort();
        SaveLevels(ScratchPath(), grid);
        if (ReadAll() != file)
            std::abort();
    }
    std::remove(ScratchPath().c_str());
    return 0;
}
