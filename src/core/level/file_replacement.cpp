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

FileReplacement::FileReplacement(const fs::path& target) : target_(LinkTarget(target)), replaced_(IdentityOf(target_))
{
    const auto access = replaced_ ? FileHandle::NewAccess::OwnerOnly : FileHandle::NewAccess::Usual;
    // A name already taken (by a file left by a power cut, say) is never
    // reused: another tag is tried.
    for (int attempt = 0; !file_; ++attempt) {
        temporary_ = target_;
        temporary_ += ".kelvarin-unfinished-" + RandomTag();
        try {
            file_.emplace(FileHandle::CreateNew(temporary_, access));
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

void FileReplacement::Write(std::span<const std::uint8_t> bytes) { file_->WriteExactlyAndFlush(0, bytes); }

void FileReplacement::KeepAccess()
{
    if (replaced_)
        file_->TakeAccessOf(*replaced_);
}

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

bool CallsForWritingInPlace(const std::system_error& error)
{
    const std::error_code code = error.code();
    return code == std::errc::permission_denied || code == std::errc::operation_not_permitted
           || code == std::errc::read_only_file_system || code == std::errc::filename_too_long
           || code == std::errc::function_not_supported || code == std::errc::operation_not_supported
           || code == std::errc::cross_device_link || code == std::errc::invalid_argument
           || code == std::errc::device_or_resource_busy;
}

bool TryReplacingFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                      const std::function<void(const fs::path& target)>& beforeCommit)
{
    // Only the steps that may call for writing in place are let fail so;
    // a failure to write the new file is the save's.
    const auto inPlaceAfter = [](auto step) {
        try {
            step();
            return false;
        } catch (const std::system_error& error) {
            if (!CallsForWritingInPlace(error))
                throw;
            return true;
        }
    };
    std::optional<FileReplacement> replacement;
    if (inPlaceAfter([&] { replacement.emplace(path); }))
        return false;
    replacement->Write(bytes);
    if (inPlaceAfter([&] { replacement->KeepAccess(); }))
        return false;
    if (beforeCommit)
        beforeCommit(replacement->target());
    return !inPlaceAfter([&] { replacement->Commit(); });
}

void WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    const fs::path target = LinkTarget(path);
    if (TryReplacingFile(target, bytes))
        return;
    std::optional<FileHandle> file = FileHandle::OpenExisting(target, FileHandle::Mode::WriteInPlace);
    const bool made = !file;
    if (made)
        file.emplace(FileHandle::CreateNew(target, FileHandle::NewAccess::Usual));
    else if (!file->IsRegularFile())
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "not a regular file");
    try {
        file->WriteExactly(0, bytes);
        file->Resize(bytes.size());
        file->Flush();
        file->Close();
    } catch (const std::system_error&) {
        if (made) {
            file.reset();
            RemoveQuietly(target);
        }
        throw;
    }
}

} // namespace kelvarin
