// The file layer on Windows: Win32 file handles, wide names, Windows error
// codes in std::system_category().

#include "core/level/file_access.h"
#include "core/level/chunked_read.h"
#include "core/level/file_fault_seam.h"

#include "core/windows_api.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace kelvarin {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowLastOsError(const char* what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// No such file: none by that name, no such folder on the way, a name no
// file can have, such as "a.sfc\" after a file a.sfc (an invalid name to
// Windows), or a file where a folder should be (not a directory, as ENOTDIR
// is on POSIX systems).
bool IsMissingFileError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
        || error == ERROR_DIRECTORY;
}

HANDLE ToHandle(void* native) { return static_cast<HANDLE>(native); }

// A file with the read-only attribute (Explorer's "Read-only" box) is never
// written, by any user: Windows refuses it even to administrators, while
// Wine lets its superuser through. Refused here the way Windows refuses it.
[[noreturn]] void RefuseReadOnly(const char* what)
{
    throw std::system_error(ERROR_ACCESS_DENIED, std::system_category(), what);
}

bool IsReadOnly(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

BY_HANDLE_FILE_INFORMATION InformationOrThrow(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file, &information))
        ThrowLastOsError("cannot read the file's status");
    return information;
}

std::uint64_t Joined(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

FileIdentity IdentityFrom(const BY_HANDLE_FILE_INFORMATION& information)
{
    FileIdentity identity;
    identity.device = information.dwVolumeSerialNumber;
    identity.inode = Joined(information.nFileIndexHigh, information.nFileIndexLow);
    identity.links = information.nNumberOfLinks;
    identity.size = Joined(information.nFileSizeHigh, information.nFileSizeLow);
    identity.modified = static_cast<std::int64_t>(
        Joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime));
    identity.changed = identity.modified;
    identity.attributes = information.dwFileAttributes;
    return identity;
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

// A step made to fail: EINTR asks for the call to be made again, as a signal
// would on POSIX systems; any other errno value is the step's failure.
// Gives true when the step may go ahead.
bool GoesAhead(const InjectedFault& fault, const char* what)
{
    if (fault.error == EINTR)
        return false;
    if (fault.error != 0)
        throw std::system_error(fault.error, std::generic_category(), what);
    return true;
}

template <typename Step>
void WithFaults(FileStep step, const char* what, Step work)
{
    while (!GoesAhead(FileFaultSeam::At(step, 0), what)) {
    }
    work();
}

} // namespace

std::optional<FileHandle> FileHandle::OpenExisting(const fs::path& path, Mode mode)
{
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
    FileHandle handle(file);
    if (mode != Mode::Read && IsReadOnly(InformationOrThrow(file).dwFileAttributes))
        RefuseReadOnly("cannot open the file");
    return handle;
}

FileHandle FileHandle::CreateNew(const fs::path& path, NewAccess)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    WithFaults(FileStep::Create, "cannot make a new file", [&] {
        // Shared for deletion, so that it can be renamed over its target.
        file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    if (file == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
            throw std::system_error(std::make_error_code(std::errc::file_exists));
        // NTFS, FAT and exFAT take names of up to 255 UTF-16 units. Windows
        // refuses a longer one as an invalid name or too long, Wine as a
        // file not found: one failure, said one way.
        if (path.filename().native().size() > 255)
            throw std::system_error(std::make_error_code(std::errc::filename_too_long), "cannot make a new file");
        ThrowLastOsError("cannot make a new file");
    }
    return FileHandle(file);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : native_(other.native_) { other.native_ = kNone; }

FileHandle::~FileHandle()
{
    if (native_ != kNone)
        ::CloseHandle(ToHandle(native_));
}

bool FileHandle::IsRegularFile() const
{
    const HANDLE file = ToHandle(native_);
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return false;
    const DWORD attributes = InformationOrThrow(file).dwFileAttributes;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::uint64_t FileHandle::Size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(ToHandle(native_), &size))
        ThrowLastOsError("cannot read the file's status");
    return static_cast<std::uint64_t>(size.QuadPart);
}

FileIdentity FileHandle::Identity() const { return IdentityFrom(InformationOrThrow(ToHandle(native_))); }

std::size_t FileHandle::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        OVERLAPPED at = At(offset + done);
        DWORD got = 0;
        const auto ask = static_cast<DWORD>(std::min(buffer.size() - done, kMostPerCall));
        if (!::ReadFile(ToHandle(native_), buffer.data() + done, ask, &got, &at)) {
            // Reading from the end of the file on is no failure: there is no more.
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            ThrowLastOsError("cannot read the file");
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void FileHandle::WriteExactly(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t ask = std::min(bytes.size() - done, kMostPerCall);
        const InjectedFault fault = FileFaultSeam::At(FileStep::Write, ask);
        if (!GoesAhead(fault, "cannot write the file"))
            continue;
        if (fault.onlyBytes)
            ask = std::min(ask, *fault.onlyBytes);
        OVERLAPPED at = At(offset + done);
        DWORD put = 0;
        if (!::WriteFile(ToHandle(native_), bytes.data() + done, static_cast<DWORD>(ask), &put, &at))
            ThrowLastOsError("cannot write the file");
        if (put == 0)
            throw std::system_error(ERROR_WRITE_FAULT, std::system_category(), "the file took no more bytes");
        done += put;
    }
}

void FileHandle::Flush()
{
    WithFaults(FileStep::Flush, "cannot flush the file to disk", [&] {
        if (!::FlushFileBuffers(ToHandle(native_)))
            ThrowLastOsError("cannot flush the file to disk");
    });
}

void FileHandle::Resize(std::uint64_t size)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(ToHandle(native_), FileEndOfFileInfo, &end, sizeof end))
        ThrowLastOsError("cannot set the file's length");
}

void FileHandle::TakeAccessOf(const FileIdentity& original)
{
    // The access list comes with ReplaceFileW, which keeps the replaced
    // file's; the attributes are given here as well, since Wine's does not
    // keep them. Read-only is left off: the file would refuse its own
    // replacement, and a file that has it is not saved into.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    WithFaults(FileStep::SetAccess, "cannot give the new file the old one's attributes", [&] {
        FILE_BASIC_INFO basic{}; // times of 0 are left as they are
        basic.FileAttributes = original.attributes & kKept;
        if (basic.FileAttributes == 0)
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileInformationByHandle(ToHandle(native_), FileBasicInfo, &basic, sizeof basic))
            ThrowLastOsError("cannot give the new file the old one's attributes");
    });
}

void FileHandle::Close()
{
    const Native native = native_;
    native_ = kNone;
    if (!::CloseHandle(ToHandle(native)))
        ThrowLastOsError("cannot close the file");
}

std::optional<FileIdentity> IdentityOf(const fs::path& path)
{
    // Opened for no access at all: a file another program holds unshared can
    // still be looked at.
    const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (IsMissingFileError(::GetLastError()))
            return std::nullopt;
        ThrowLastOsError("cannot read the file's status");
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool read = ::GetFileInformationByHandle(file, &information);
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (!read)
        throw std::system_error(static_cast<int>(error), std::system_category(), "cannot read the file's status");
    return IdentityFrom(information);
}

fs::path LinkTarget(const fs::path& path)
{
    // Symbolic links need rights that programs seldom have on Windows; a
    // link, if any, is followed by the system when the file is opened, and
    // the name itself is what a save replaces.
    return path;
}

void MoveOver(const fs::path& relativeFrom, const fs::path& relativeTo)
{
    WithFaults(FileStep::Replace, "cannot put the new file in place of the old", [&] {
        // Full names: Wine's ReplaceFileW fails a bare name ("rom.smc") with
        // ERROR_DIRECTORY, as it looks for the name's folder.
        const fs::path from = fs::absolute(relativeFrom);
        const fs::path to = fs::absolute(relativeTo);
        if (IsReadOnly(::GetFileAttributesW(to.c_str())))
            RefuseReadOnly("cannot put the new file in place of the old");
        // ReplaceFileW keeps what belongs to the replaced file rather than to
        // its content: access list, attributes, alternate data streams. It
        // fails with ERROR_FILE_NOT_FOUND where there is none to replace.
        if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr)) {
            // The rename is not written through as MoveFileExW's can be: a
            // flush of the file commits it. The file is in place whatever
            // the flush says.
            const HANDLE file = ::CreateFileW(to.c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                ::FlushFileBuffers(file);
                ::CloseHandle(file);
            }
            return;
        }
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT(_2): the old file was moved away
        // but the new one not into its place; the move below puts it there.
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT
            && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            ThrowLastOsError("cannot put the new file in place of the old");
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ThrowLastOsError("cannot put the new file in place of the old");
    });
}

void FlushFolder(const fs::path&)
{
    WithFaults(FileStep::FlushFolder, "cannot flush the folder to disk", [] {});
}

void RemoveQuietly(const fs::path& path) noexcept { ::DeleteFileW(path.c_str()); }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path, std::size_t limit)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowLastOsError("cannot open the file");
    struct Closer {
        HANDLE file;
        ~Closer() { ::CloseHandle(file); }
    } closer{file};
    return ReadChunksUpTo(limit, [&](std::uint8_t* chunk, std::size_t size) -> std::size_t {
        DWORD got = 0;
        // Sequential reads, so that a pipe reads as well as a file.
        if (!::ReadFile(file, chunk, static_cast<DWORD>(size), &got, nullptr)) {
            if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE)
                return 0;
            ThrowLastOsError("cannot read the file");
        }
        return got;
    });
}

} // namespace kelvarin
