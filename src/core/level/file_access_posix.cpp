// The file layer on POSIX systems: file descriptors, errno values.

#include "core/level/file_access.h"
#include "core/level/chunked_read.h"
#include "core/level/file_fault_seam.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {
namespace {

namespace fs = std::filesystem;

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

std::int64_t Nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileIdentity IdentityFrom(const struct stat& st)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.links = static_cast<std::uint64_t>(st.st_nlink);
    identity.size = static_cast<std::uint64_t>(st.st_size);
    identity.modified = Nanoseconds(st.st_mtim);
    identity.changed = Nanoseconds(st.st_ctim);
    identity.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    identity.owner = static_cast<std::uint32_t>(st.st_uid);
    identity.group = static_cast<std::uint32_t>(st.st_gid);
    return identity;
}

// A step that may be made to fail: gives -1 with errno set when it is.
bool Faulted(FileStep step, std::size_t bytes = 0)
{
    const InjectedFault fault = FileFaultSeam::At(step, bytes);
    if (fault.error == 0)
        return false;
    errno = fault.error;
    return true;
}

// Retries a call that a signal cut short (EINTR) before it did anything.
template <typename Call>
auto Retried(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace

std::optional<FileHandle> FileHandle::OpenExisting(const fs::path& path, Mode mode)
{
    // O_NONBLOCK keeps a FIFO or a device from stalling the open; regular files
    // ignore it. Without O_CREAT a missing file stays missing.
    const int flags = (mode == Mode::Read ? O_RDONLY : O_WRONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = Retried([&] { return ::open(path.c_str(), flags); });
    if (fd < 0) {
        if (IsMissingFileError(errno))
            return std::nullopt;
        ThrowLastOsError("cannot open the file");
    }
    return FileHandle(fd);
}

FileHandle FileHandle::CreateNew(const fs::path& path, NewAccess access)
{
    // The system applies the umask to 0666, as for any program's new file.
    const mode_t mode = access == NewAccess::OwnerOnly ? 0600 : 0666;
    const int fd = Retried([&] {
        return Faulted(FileStep::Create) ? -1
                                         : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    });
    if (fd < 0)
        ThrowLastOsError("cannot make a new file");
    return FileHandle(fd);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(other.native_) { other.native_ = kNone; }

FileHandle::~FileHandle()
{
    if (native_ != kNone)
        ::close(native_);
}

bool FileHandle::IsRegularFile() const { return S_ISREG(StatOrThrow(native_).st_mode); }

std::uint64_t FileHandle::Size() const { return static_cast<std::uint64_t>(StatOrThrow(native_).st_size); }

FileIdentity FileHandle::Identity() const { return IdentityFrom(StatOrThrow(native_)); }

std::size_t FileHandle::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = Retried([&] {
            return ::pread(native_, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        });
        if (got < 0)
            ThrowLastOsError("cannot read the file");
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void FileHandle::WriteExactly(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = Retried([&]() -> ssize_t {
            std::size_t ask = bytes.size() - done;
            const InjectedFault fault = FileFaultSeam::At(FileStep::Write, ask);
            if (fault.error != 0) {
                errno = fault.error;
                return -1;
            }
            if (fault.onlyBytes)
                ask = std::min(ask, *fault.onlyBytes);
            return ::pwrite(native_, bytes.data() + done, ask, static_cast<off_t>(offset + done));
        });
        if (put < 0)
            ThrowLastOsError("cannot write the file");
        if (put == 0)
            ThrowOsError(EIO, "the file took no more bytes");
        done += static_cast<std::size_t>(put);
    }
}

void FileHandle::Flush()
{
    if (Retried([&] { return Faulted(FileStep::Flush) ? -1 : ::fsync(native_); }) != 0)
        ThrowLastOsError("cannot flush the file to disk");
}

void FileHandle::Resize(std::uint64_t size)
{
    if (Retried([&] { return ::ftruncate(native_, static_cast<off_t>(size)); }) != 0)
        ThrowLastOsError("cannot set the file's length");
}

void FileHandle::TakeAccessOf(const FileIdentity& original)
{
    // The owner first: changing it clears set-user-ID bits that the mode
    // then puts back. A file that has them already is left alone, so that a
    // saver outside the file's group (given it by the folder) is no failure.
    const struct stat st = StatOrThrow(native_);
    const bool same = st.st_uid == original.owner && st.st_gid == original.group;
    if (Retried([&] {
            return Faulted(FileStep::SetAccess) ? -1 : same ? 0 : ::fchown(native_, original.owner, original.group);
        })
        != 0)
        ThrowLastOsError("cannot give the new file the old one's owner and group");
    if (Retried([&] { return Faulted(FileStep::SetAccess) ? -1 : ::fchmod(native_, original.permissions); }) != 0)
        ThrowLastOsError("cannot give the new file the old one's permissions");
}

void FileHandle::Close()
{
    const Native native = native_;
    native_ = kNone;
    // After close() the descriptor is gone even on EINTR; do not retry.
    if (::close(native) != 0 && errno != EINTR)
        ThrowLastOsError("cannot close the file");
}

std::optional<FileIdentity> IdentityOf(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (IsMissingFileError(errno))
            return std::nullopt;
        ThrowLastOsError("cannot read the file's status");
    }
    return IdentityFrom(st);
}

fs::path LinkTarget(const fs::path& path)
{
    // As the system follows links: at most 40 in a row.
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            ThrowOsError(error.value(), "cannot read a symbolic link");
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    ThrowOsError(ELOOP, "cannot follow the symbolic links");
}

void MoveOver(const fs::path& from, const fs::path& to)
{
    if (Retried([&] { return Faulted(FileStep::Replace) ? -1 : ::rename(from.c_str(), to.c_str()); }) != 0)
        ThrowLastOsError("cannot put the new file in place of the old");
}

void FlushFolder(const fs::path& folder)
{
    const int fd = Retried([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        ThrowLastOsError("cannot open the folder");
    const int flushed = Retried([&] { return Faulted(FileStep::FlushFolder) ? -1 : ::fsync(fd); });
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; their renames are as safe as they get.
    if (flushed != 0 && error != EINVAL && error != ENOTSUP)
        ThrowOsError(error, "cannot flush the folder to disk");
}

void RemoveQuietly(const fs::path& path) noexcept { ::unlink(path.c_str()); }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::size_t limit)
{
    // Without O_NONBLOCK: a pipe given by name is waited for, as a reader expects.
    struct Descriptor {
        int fd;
        ~Descriptor() { ::close(fd); }
    };
    const Descriptor file{Retried([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); })};
    if (file.fd < 0)
        ThrowLastOsError("cannot open the file");
    return ReadChunksUpTo(limit, [&](std::uint8_t* chunk, std::size_t size) {
        const ssize_t got = Retried([&] { return ::read(file.fd, chunk, size); });
        if (got < 0)
            ThrowLastOsError("cannot read the file");
        return static_cast<std::size_t>(got);
    });
}

} // namespace kelvarin
