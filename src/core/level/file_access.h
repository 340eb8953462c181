#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace kelvarin {

// A thin, portable handle on an existing file, used for the ROM image only.
// It never creates, truncates or extends a file, and opening never blocks on
// a FIFO or a device. Every failure is a std::system_error carrying the OS
// error; a write that comes up short is a failure too.
//
// On Windows it is a Win32 file handle opened with CreateFileW (the wide
// name, so any file name works), sharing read, write and delete with other
// programs; its errors are Windows error codes in std::system_category().
// Elsewhere it is a POSIX file descriptor, with errno values.
class FileHandle {
public:
    enum class Mode { Read, WriteInPlace };

    // Gives nothing when the path names no file at all.
    static std::optional<FileHandle> OpenExisting(const std::filesystem::path& path, Mode mode);

    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&&) = delete;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    // True for a regular file; false for a directory, FIFO, device or socket.
    bool IsRegularFile() const;
    // Size of the open file as it is now.
    std::uint64_t Size() const;

    // Reads buffer.size() bytes from the offset, or fewer where the file ends
    // first; gives the number read.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const;
    // Writes all the bytes at the offset, then flushes them to the medium.
    void WriteExactlyAndFlush(std::uint64_t offset, std::span<const std::byte> bytes);
    // Closes the file and reports a failure to do so (a write may fail late).
    void Close();

private:
#ifdef _WIN32
    using Native = void*; // a HANDLE
    static inline const Native kNone = reinterpret_cast<Native>(-1); // INVALID_HANDLE_VALUE
#else
    using Native = int;
    static constexpr Native kNone = -1;
#endif
    explicit FileHandle(Native native) : native_(native) {}
    Native native_ = kNone;
};

} // namespace kelvarin
