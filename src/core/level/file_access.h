#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kelvarin {

// Which file a name leads to, and the state it was in: enough to tell the
// same file under another name, and a file that has changed since.
// On Windows the device is the volume's serial number and the inode the
// file's index on it; times are the system's own ticks.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 1;     // names the file has (hard links)
    std::uint64_t size = 0;
    std::int64_t modified = 0;   // content last changed
    std::int64_t changed = 0;    // content or status last changed (POSIX ctime)
    std::uint32_t permissions = 0; // POSIX permission bits; 0 on Windows
    std::uint32_t owner = 0;     // POSIX user and group ids
    std::uint32_t group = 0;
    std::uint32_t attributes = 0; // Windows file attributes (hidden, system...); 0 elsewhere

    bool SameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    // The same file, not written to or otherwise changed since.
    bool Unchanged(const FileIdentity& other) const
    {
        return SameFile(other) && size == other.size && modified == other.modified && changed == other.changed;
    }
};

// A thin, portable handle on a file, used for the ROM image and the files
// kelvarin-cli writes. Opening an existing file never creates, truncates or
// extends it, and never blocks on a FIFO or a device. Every failure is a
// std::system_error carrying the OS error; a write that comes up short is a
// failure too.
//
// On Windows it is a Win32 file handle opened with CreateFileW (the wide
// name, so any file name works), sharing read, write and delete with other
// programs; its errors are Windows error codes in std::system_category().
// Elsewhere it is a POSIX file descriptor, with errno values.
class FileHandle {
public:
    enum class Mode { Read, WriteInPlace };
    // Who may use a new file. OwnerOnly is for a file that is to take the
    // access of one it replaces: nobody else may open it meanwhile. Usual is
    // what open(..., 0666) gives on POSIX systems, the umask (or the folder's
    // default access list) applied by the system itself; on Windows every
    // new file takes the access its folder gives.
    enum class NewAccess { OwnerOnly, Usual };

    // Gives nothing when the path names no file at all.
    static std::optional<FileHandle> OpenExisting(const std::filesystem::path& path, Mode mode);
    // A file made for writing that did not exist before; fails with
    // std::errc::file_exists when the name is taken, and with
    // std::errc::filename_too_long for a name longer than the file system
    // takes.
    static FileHandle CreateNew(const std::filesystem::path& path, NewAccess access);

    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&&) = delete;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    // True for a regular file; false for a directory, FIFO, device or socket.
    bool IsRegularFile() const;
    // Size of the open file as it is now.
    std::uint64_t Size() const;
    FileIdentity Identity() const;

    // Reads buffer.size() bytes from the offset, or fewer where the file ends
    // first; gives the number read.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const;
    // Writes all the bytes at the offset; a write cut short by a signal goes on.
    void WriteExactly(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Waits until what was written is on the medium.
    void Flush();
    void WriteExactlyAndFlush(std::uint64_t offset, std::span<const std::uint8_t> bytes)
    {
        WriteExactly(offset, bytes);
        Flush();
    }
    // Cuts the file short, or lengthens it with zero bytes, to that size.
    void Resize(std::uint64_t size);
    // Gives the file the owner, group and permission bits of another. Where
    // the owner or the group cannot be given (only the superuser may give a
    // file away, and a group only to its members) this fails with
    // std::errc::operation_not_permitted. On Windows, where a file takes the
    // access list of its folder, it takes the other's attributes (hidden,
    // system...) but read-only, which no file being saved has.
    void TakeAccessOf(const FileIdentity& original);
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

// What a name leads to now, without keeping it open; nothing when there is
// no file of that name.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// Where a name leads: a symbolic link (a dangling one too) leads to its
// target, followed to the end. Any other name leads to itself.
std::filesystem::path LinkTarget(const std::filesystem::path& path);

// Puts the file `from` in the place of `to`, in one step: whatever happens,
// `to` then names either its old file or the new one, never neither nor a mix.
// On Windows a file that was there is replaced with ReplaceFileW, which
// keeps its access list, attributes and alternate data streams, and the
// rename is flushed to disk.
void MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the folder's list of names, and so a rename in it, survive a power
// cut. Nothing on Windows, where MoveOver flushes the rename itself.
void FlushFolder(const std::filesystem::path& folder);

// Removes a file if it is there; a failure is left unreported.
void RemoveQuietly(const std::filesystem::path& path) noexcept;

// The whole content of a file, or of a pipe given by name (waiting for its
// writer); nothing when it holds more than `limit` bytes, which are then not
// all read. Throws std::system_error for a missing file, a folder, or a
// failure to read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

} // namespace kelvarin
