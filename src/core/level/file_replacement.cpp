#include "core/level/file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace kelvarin {
namespace {

namespace fs = std::filesystem;

std::string RandomTag()
{
    static std::random_device source;
    static std::mt19937_64 tags(static_cast<std::uint64_t>(source()) << 32 | source());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(tags()));
    return text;
}

} // namespace

FileReplacement::FileReplacement(const fs::path& target) : target_(LinkTarget(target))
{
    // A name already taken (by a file left by a power cut, say) is never
    // reused: another tag is tried.
    for (int attempt = 0; !file_; ++attempt) {
        temporary_ = target_;
        temporary_ += ".kelvarin-unfinished-" + RandomTag();
        try {
            file_.emplace(FileHandle::CreateNew(temporary_));
        } catch (const std::system_error& error) {
            if (error.code() != std::errc::file_exists || attempt == 100)
                throw;
        }
    }
}

FileReplacement::~FileReplacement()
{
    if (!committed_) {
        file_.reset();
        RemoveQuietly(temporary_);
    }
}

void FileReplacement::Write(std::span<const std::byte> bytes) { file_->WriteExactlyAndFlush(0, bytes); }

void FileReplacement::TakeAccessOf(const FileIdentity& original) { file_->TakeAccessOf(original); }

void FileReplacement::Commit()
{
    file_->Close();
    file_.reset();
    MoveOver(temporary_, target_);
    committed_ = true;
    // The file is in place whatever the folder's flush says: a failure there
    // can only cost the rename's durability across a power cut, and is not
    // reported as a failed save of a file that holds what was saved.
    try {
        FlushFolder(target_.has_parent_path() ? target_.parent_path() : fs::path("."));
    } catch (const std::system_error&) {
    }
}

void WriteFileReplacing(const fs::path& path, std::span<const std::byte> bytes)
{
    FileReplacement replacement(path);
    const std::optional<FileIdentity> original = IdentityOf(replacement.target());
    replacement.Write(bytes);
    if (original)
        replacement.TakeAccessOf(*original);
    replacement.Commit();
}

} // namespace kelvarin
