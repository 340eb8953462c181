#pragma once

#include "core/level/file_access.h"

#include <filesystem>
#include <optional>
#include <span>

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
    // to, not the link. Throws std::system_error when the folder takes no
    // new file.
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Where the new content goes: the target with its links followed.
    const std::filesystem::path& target() const { return target_; }

    // Writes the whole content and flushes it to the medium.
    void Write(std::span<const std::byte> bytes);
    // Gives the new file the permissions (and owner and group, where the
    // process may) of the file it replaces.
    void TakeAccessOf(const FileIdentity& original);
    // Puts the new file in the target's place and makes the rename durable.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::optional<FileHandle> file_;
    bool committed_ = false;
};

// Writes a whole new file, or a new content for an existing one, through a
// FileReplacement: a file that was there keeps its permissions, and a
// symbolic link stays a link to the new content. On any failure the old file
// is left as it was, and the failure throws std::system_error.
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::byte> bytes);

} // namespace kelvarin
