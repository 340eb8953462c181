#include "core/level/file_access.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvarin {
namespace {

[[noreturn]] void ThrowOsError(int error, const char* what)
{
    throw std::system_error(error, std::generic_category(), what);
}

[[noreturn]] void ThrowLastOsError(const char* what) { ThrowOsError(errno, what); }

bool IsMissingFileError(int error) { return error == ENOENT || error == ENOTDIR; }

#ifdef _WIN32
using StatBuffer = struct _stat64;
int StatOf(int fd, StatBuffer* st) { return _fstat64(fd, st); }
bool IsRegular(const StatBuffer& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }
#else
using StatBuffer = struct stat;
int StatOf(int fd, StatBuffer* st) { return ::fstat(fd, st); }
bool IsRegular(const StatBuffer& st) { return S_ISREG(st.st_mode); }
#endif

StatBuffer StatOrThrow(int fd)
{
    StatBuffer st{};
    if (StatOf(fd, &st) != 0)
        ThrowLastOsError("cannot read the file's status");
    return st;
}

#ifdef _WIN32
// Windows has no positioned read or write on a CRT descriptor: seek first.
void SeekOrThrow(int fd, std::uint64_t offset)
{
    if (_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0)
        ThrowLastOsError("cannot set the file position");
}
#endif

} // namespace

std::optional<FileHandle> FileHandle::OpenExisting(const std::filesystem::path& path, Mode mode)
{
#ifdef _WIN32
    const int flags = (mode == Mode::Read ? _O_RDONLY : _O_WRONLY) | _O_BINARY | _O_NOINHERIT;
    const int fd = _wopen(path.c_str(), flags);
#else
    // O_NONBLOCK keeps a FIFO or a device from stalling the open; regular files
    // ignore it. Without O_CREAT a missing file stays missing.
    const int flags = (mode == Mode::Read ? O_RDONLY : O_WRONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
#endif
    if (fd < 0) {
        if (IsMissingFileError(errno))
            return std::nullopt;
        ThrowLastOsError("cannot open the file");
    }
    return FileHandle(fd);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileHandle::~FileHandle()
{
    if (fd_ >= 0) {
#ifdef _WIN32
        _close(fd_);
#else
        ::close(fd_);
#endif
    }
}

bool FileHandle::IsRegularFile() const { return IsRegular(StatOrThrow(fd_)); }

std::uint64_t FileHandle::Size() const { return static_cast<std::uint64_t>(StatOrThrow(fd_).st_size); }

std::size_t FileHandle::ReadAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
#ifdef _WIN32
    SeekOrThrow(fd_, offset);
#endif
    while (done < buffer.size()) {
#ifdef _WIN32
        const int got = _read(fd_, buffer.data() + done, static_cast<unsigned>(buffer.size() - done));
#else
        const ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                                    static_cast<off_t>(offset + done));
#endif
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastOsError("cannot read the file");
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void FileHandle::WriteExactlyAndFlush(std::uint64_t offset, std::span<const std::byte> bytes)
{
    std::size_t done = 0;
#ifdef _WIN32
    SeekOrThrow(fd_, offset);
#endif
    while (done < bytes.size()) {
#ifdef _WIN32
        const int put = _write(fd_, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
#else
        const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + done));
#endif
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastOsError("cannot write the file");
        }
        if (put == 0)
            ThrowOsError(EIO, "the file took no more bytes");
        done += static_cast<std::size_t>(put);
    }
#ifdef _WIN32
    if (_commit(fd_) != 0)
        ThrowLastOsError("cannot flush the file to disk");
#else
    if (::fsync(fd_) != 0)
        ThrowLastOsError("cannot flush the file to disk");
#endif
}

void FileHandle::Close()
{
    const int fd = fd_;
    fd_ = -1;
#ifdef _WIN32
    if (_close(fd) != 0)
        ThrowLastOsError("cannot close the file");
#else
    // After close() the descriptor is gone even on EINTR; do not retry.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastOsError("cannot close the file");
#endif
}

} // namespace kelvarin
