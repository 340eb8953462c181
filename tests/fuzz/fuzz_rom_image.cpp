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
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = "fuzz-rom-" + std::to_string(::getpid()) + ".smc";
    return path;
}

// The harness should spend its time in the code under test. The scratch file
// is overwritten in place and then cut to length (a truncate-and-rewrite would
// free and fault in every page of a 512 KiB file on each input), and the
// buffers keep their memory from one input to the next.
void WriteAll(const std::vector<std::uint8_t>& bytes)
{
    const int fd = ::open(ScratchPath().c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        std::abort();
    if (!bytes.empty() && ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        std::abort();
    ::close(fd);
}

const std::vector<std::uint8_t>& ReadAll(std::size_t expectedSize)
{
    static std::vector<std::uint8_t> bytes;
    bytes.resize(expectedSize + 1);
    const int fd = ::open(ScratchPath().c_str(), O_RDONLY);
    if (fd < 0)
        std::abort();
    const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    if (got < 0)
        std::abort();
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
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

    static std::vector<std::uint8_t> file;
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
        if (ReadAll(file.size()) != file)
            std::abort();
    }
    return 0;
}
