#pragma once

#include "core/level/file_access.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <system_error>

namespace kelvarin {

// A new content for a file, made whole beside it before it takes the file's
// place in one rename: a save cut short by a crash, a power cut or a failure
// leaves either the old file or the new one, never a mix. The new file sits
// in the target's own folder (the rename must stay on one file system),
// named "<target's name>.kelvarin-unfinished-<random>", so that one left by
// a power cut says what it is. It is removed unless it took the file's place.
class FileReplacement {
public:
    // Makes the new file beside the target: the file a symbolic link leads
    // to, not the link. Where it is to replace a file it is its owner's
    // alone until it takes that file's access; otherwise it has the access
    // any new file gets. Throws std::system_error when the folder takes no
    // new file.
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the new content goes: the target with its links followed.
    const std::filesystem::path& target() const { return target_; }

    // Writes the whole content and flushes it to the medium.
    void Write(std::span<const std::uint8_t> bytes);
    // Gives the new file the owner, group and permissions (on Windows the
    // attributes) of the file it replaces, as it was when the new file was
    // made; nothing for a new file. Fails with
    // std::errc::operation_not_permitted where the owner or group cannot be
    // kept.
    void KeepAccess();
    // Puts the new file in the target's place and makes the rename durable.
    void Commit();

private:
    std::filesystem::path target_;
    std::optional<FileIdentity> replaced_;
    std::filesystem::path temporary_;
    std::optional<FileHandle> file_;
    bool committed_ = false;
};

// The failures of a replacement after which the file is written in place
// instead: no new file can be made beside it (a folder the user may not
// write, a name the file system takes no longer), the replaced file's owner
// or group cannot be kept, or its file system renames nothing over it.
bool CallsForWritingInPlace(const std::system_error& error);

// Puts the bytes in the file's place through a FileReplacement that keeps
// the replaced file's access. `beforeCommit` runs when the new file is whole,
// with the target's path; it may throw to leave the file as it was. Gives
// false, with the file as it was, after a failure that calls for writing in
// place; any other failure throws.
bool TryReplacingFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      const std::function<void(const std::filesystem::path& target)>& beforeCommit = {});

// Writes a whole new file, or a new content for an existing one, through
// TryReplacingFile: a file that was there keeps its permissions, owner and
// group, and a symbolic link stays a link to the new content. On any failure
// the old file is left as it was, and the failure throws std::system_error.
// Where the file is to be written in place instead, its content is
// overwritten and cut to the new length, and flushed: a failure or a crash
// then can leave a mix.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace kelvarin
