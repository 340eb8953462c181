#include "core/level/file_access.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include "core/windows_api.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvarin {
namespace {

#ifdef _WIN32

// Windows error codes, in the category that knows their messages.
[[noreturn]] void ThrowLastOsError(const char* what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

bool IsMissingFileError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

HANDLE ToHandle(void* native) { return static_cast<HANDLE>(native); }

BY_HANDLE_FILE_INFORMATION InformationOrThrow(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        ThrowLastOsError("cannot read the file's status");
    return information;
}

// The offset of a read or write, given with the call rather than by moving a
// shared file position.
OVERLAPPED At(std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// One call moves at most this much; larger spans take several.
constexpr std::size_t kMostPerCall = 1u << 30;

#else

[[noreturn]] void ThrowOsError(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

[[noreturn]] void ThrowLastOsError(const char* what) { ThrowOsError(errno, what); }

bool IsMissingFileError(int error) { return error == ENOENT || error == ENOTDIR; }

struct stat StatOrThrow(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        ThrowLastOsError("cannot read the file's status");
    return st;
}

#endif

} // namespace

std::optional<FileHandle> FileHandle::OpenExisting(const std::filesystem::path& path, Mode mode)
{
#ifdef _WIN32
    // OPEN_EXISTING neither creates nor truncates. Other programs may go on
    // reading, writing, renaming or deleting the file meanwhile, as they may
    // on other systems; a file that another program holds without sharing is
    // refused with ERROR_SHARING_VIOLATION. Backup semantics let a folder be
    // opened for reading, so that it is recognised as one; a character device
    // or a pipe is never waited for, since the handle is not read before its
    // type is tested.
    const DWORD access = mode == Mode::Read ? GENERIC_READ : GENERIC_WRITE;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (mode == Mode::Read ? FILE_FLAG_BACKUP_SEMANTICS : 0);
    const HANDLE file = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (IsMissingFileError(::GetLastError()))
            return std::nullopt;
        ThrowLastOsError("cannot open the file");
    }
    return FileHandle(file);
#else
    // O_NONBLOCK keeps a FIFO or a device from stalling the open; regular files
    // ignore it. Without O_CREAT a missing file stays missing.
    const int flags = (mode == Mode::Read ? O_RDONLY : O_WRONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (IsMissingFileError(errno))
            return std::nullopt;
        ThrowLastOsError("cannot open the file");
    }
    return FileHandle(fd);
#endif
}

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(other.native_) { other.native_ = kNone; }

FileHandle::~FileHandle()
{
    if (native_ != kNone) {
#ifdef _WIN32
        ::CloseHandle(ToHandle(native_));
#else
        ::close(native_);
#endif
    }
}

bool FileHandle::IsRegularFile() const
{
#ifdef _WIN32
    const HANDLE file = ToHandle(native_);
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return false;
    const DWORD attributes = InformationOrThrow(file).dwFileAttributes;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
#else
    return S_ISREG(StatOrThrow(native_).st_mode);
#endif
}

std::uint64_t FileHandle::Size() const
{
#ifdef _WIN32
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(ToHandle(native_), &size))
        ThrowLastOsError("cannot read the file's status");
    return static_cast<std::uint64_t>(size.QuadPart);
#else
    return static_cast<std::uint64_t>(StatOrThrow(native_).st_size);
#endif
}

std::size_t FileHandle::ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
#ifdef _WIN32
        OVERLAPPED at = At(offset + done);
        DWORD got = 0;
        const auto ask = static_cast<DWORD>(std::min(buffer.size() - done, kMostPerCall));
        if (!::ReadFile(ToHandle(native_), buffer.data() + done, ask, &got, &at)) {
            // Reading from the end of the file on is no failure: there is no more.
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            ThrowLastOsError("cannot read the file");
        }
#else
        const ssize_t got = ::pread(native_, buffer.data() + done, buffer.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastOsError("cannot read the file");
        }
#endif
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void FileHandle::WriteExactlyAndFlush(std::uint64_t offset, std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
#ifdef _WIN32
        OVERLAPPED at = At(offset + done);
        DWORD put = 0;
        const auto give = static_cast<DWORD>(std::min(bytes.size() - done, kMostPerCall));
        if (!::WriteFile(ToHandle(native_), bytes.data() + done, give, &put, &at))
            ThrowLastOsError("cannot write the file");
        if (put == 0)
            throw std::system_error(ERROR_WRITE_FAULT, std::system_category(), "the file took no more bytes");
#else
        const ssize_t put = ::pwrite(native_, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastOsError("cannot write the file");
        }
        if (put == 0)
            ThrowOsError(EIO, "the file took no more bytes");
#endif
        done += static_cast<std::size_t>(put);
    }
#ifdef _WIN32
    if (!::FlushFileBuffers(ToHandle(native_)))
        ThrowLastOsError("cannot flush the file to disk");
#else
    if (::fsync(native_) != 0)
        ThrowLastOsError("cannot flush the file to disk");
#endif
}

void FileHandle::Close()
{
    const Native native = native_;
    native_ = kNone;
#ifdef _WIN32
    if (!::CloseHandle(ToHandle(native)))
        ThrowLastOsError("cannot close the file");
#else
    // After close() the descriptor is gone even on EINTR; do not retry.
    if (::close(native) != 0 && errno != EINTR)
        ThrowLastOsError("cannot close the file");
#endif
}

} // namespace kelvarin
