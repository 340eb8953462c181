/*
 * Reads the commands' input, from a named file or the standard input, and turns each failure into
 * a reason the user can read. ROM images pass through ExamineRom, which records the outcome in a
 * RomStatus instead of throwing; ReadGameRom builds on it and throws a Refusal unless the image is
 * recognised. Other input goes through ReadInputFile, which throws at once. Both paths share
 * ReadStandardInput with its size limit, and system errors are worded by SystemReason.
 */
#include "cli/input_files.h"

#include "cli/messages.h"
#include "core/level/chunked_read.h"
#include "core/level/file_access.h"
#include "core/level/rom_image.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kelvarin::cli {
namespace {

// The standard input read whole; nothing when it holds more than `limit`,
// which shows before it is all read (it may be a pipe that never ends).
std::optional<std::vector<std::uint8_t>> ReadStandardInput(const std::string& path, std::size_t limit, CommandIo& io)
{
    // Builds the refusal without throwing it, so both places below throw the same one.
    const auto failed = [&] { return Refusal(path, Message(MessageId::CannotRead, {Message(MessageId::ReadFailed)})); };
    if (!io.in)
        throw failed();
    // A callback result of 0 ends the reading. Bytes that arrive before an error are still handed
    // on; the stream's error flag is looked at only when a read brings nothing, to tell a failure
    // from the plain end of the input.
    return ReadChunksUpTo(limit, [&](std::uint8_t* chunk, std::size_t size) {
        const std::size_t got = std::fread(chunk, 1, size, io.in);
        if (got == 0 && std::ferror(io.in))
            throw failed();
        return got;
    });
}

enum class FileKind { Missing, Directory, Other };

FileKind KindOf(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(ArgumentPath(path), error);
    // Tested before error, because a missing file can set the error code as well and would
    // otherwise be reported as unreadable.
    if (status.type() == std::filesystem::file_type::not_found)
        return FileKind::Missing;
    if (error)
        throw Refusal(path, Message(MessageId::CannotRead, {SystemReason(std::system_error(error))}));
    if (status.type() == std::filesystem::file_type::directory)
        return FileKind::Directory;
    return FileKind::Other;
}

} // namespace

std::string SystemReason(const std::system_error& error)
{
    // Comparing with std::errc goes by portable meaning, not by number, so the same tests fit the
    // codes of Windows and of POSIX systems.
    const std::error_code code = error.code();
    if (code == std::errc::no_such_file_or_directory)
        return Message(MessageId::ReasonNotFound);
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        return Message(MessageId::ReasonNoPermission);
    if (code == std::errc::is_a_directory)
        return Message(MessageId::ReasonDirectory);
    if (code == std::errc::resource_unavailable_try_again || code == std::errc::device_or_resource_busy)
        return Message(MessageId::ReasonBusy);
    if (code == std::errc::no_space_on_device)
        return Message(MessageId::ReasonNoSpace);
    if (code == std::errc::read_only_file_system)
        return Message(MessageId::ReasonReadOnly);
    // Anything rarer in the system's words, in the tool's lower case.
    // (An upper-case letter ahead of a lower-case one: the start of a sentence,
    // not of a name.)
    std::string reason = code.message();
    // "File too large" becomes "file too large", while "I/O error" stays, as its second character
    // is no lower-case letter. The size test keeps reason[1] within the text.
    if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' && reason[1] <= 'z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// The failure message frames the sentence and the system's reason fills it, so callers choose what
// failed while the wording of why stays in one place.
Refusal RomAccessRefusal(const std::string& path, const std::system_error& error, MessageId failure)
{
    return Refusal(path, Message(failure, {SystemReason(error)}));
}

Refusal RomChangedRefusal(const std::string& path)
{
    return Refusal(path, Message(MessageId::NoLongerRom));
}

LevelGrid GameRom::Levels() const { return LevelsOf(bytes, form); }

RomStatus RecogniseRomBytes(std::span<const std::uint8_t> bytes)
{
    RomStatus status;
    status.found = RecogniseRomImage(bytes);
    return status;
}

// Problems with access end up in status.error, not in an exception. With kept the bytes are read
// and handed over, but only for a recognised image; otherwise *kept is left alone. A null kept
// asks for recognition only.
RomStatus ExamineRom(const std::string& path, CommandIo& io, std::vector<std::uint8_t>* kept)
{
    RomStatus status;
    try {
        if (IsStandardStream(path)) {
            // The limit is the length of the longer form, so any input beyond it cannot be a ROM
            // image and need not be read to its end.
            std::optional<std::vector<std::uint8_t>> bytes =
                ReadStandardInput(path, RomImageSize(RomForm::Headered), io);
            if (!bytes) {
                // The true length is unknown here, so the limit stands in as a lower bound, and
                // sizeAtLeast makes RomStatusText say "too large" instead of giving it as the
                // exact size.
                status.found = {RomCheckResult::RomWrongSize, RomForm::Headered, RomImageSize(RomForm::Headered)};
                status.sizeAtLeast = true;
                return status;
            }
            status = RecogniseRomBytes(*bytes);
            if (kept && status.recognised())
                *kept = std::move(*bytes);
            return status;
        }
        // One read of the file: its kind and length first, then, for the
        // length of either form, all of it; or only its title, when the
        // bytes are not wanted.
        RomFile file;
        // The inner handlers turn each kind of failure into a Refusal, which the outer one catches
        // together with those from ReadStandardInput.
        try {
            if (kept)
                file = ReadRomImage(ArgumentPath(path));
            else
                file.recognition = RecogniseRomFile(ArgumentPath(path));
        } catch (const RomImageChanged&) {
            throw Refusal(path, Message(MessageId::ChangedWhileRead));
        } catch (const std::system_error& error) {
            throw RomAccessRefusal(path, error, MessageId::CannotRead);
        }
        status.found = file.recognition;
        if (kept && status.recognised())
            *kept = std::move(file.bytes);
    } catch (const Refusal& refusal) {
        // Keeps the reason without the path; ReadGameRom adds the path again when it throws.
        status.error = refusal.reason();
    }
    return status;
}

std::string RomStatusText(const RomStatus& status)
{
    // Comes first because found holds no finding when the access failed.
    if (!status.error.empty())
        return status.error;
    switch (status.found.result) {
    case RomCheckResult::RomRecognised:
        return Message(status.form() == RomForm::Headered ? MessageId::RomRecognisedHeadered
                                                          : MessageId::RomRecognisedHeaderless);
    case RomCheckResult::RomNotFound: return Message(MessageId::RomNotFound);
    case RomCheckResult::RomNotRegularFile: return Message(MessageId::RomNotAFile);
    case RomCheckResult::RomWrongSize:
        return Message(status.sizeAtLeast ? MessageId::RomTooLarge : MessageId::RomWrongSize,
                       {ByteCountText(status.found.size)});
    case RomCheckResult::RomWrongTitle: return Message(MessageId::RomWrongTitle);
    }
    return {};
}

// Returns only with a recognised image, its bytes and form set together, so callers can use
// Levels() and Cartridge() without checking again.
GameRom ReadGameRom(const std::string& path, CommandIo& io)
{
    GameRom rom;
    rom.path = path;
    const RomStatus status = ExamineRom(path, io, &rom.bytes);
    if (!status.error.empty())
        throw Refusal(path, status.error);
    switch (status.found.result) {
    case RomCheckResult::RomRecognised: rom.form = status.form(); return rom;
    case RomCheckResult::RomNotFound: throw Refusal(path, Message(MessageId::NotFound));
    case RomCheckResult::RomNotRegularFile: throw Refusal(path, Message(MessageId::NotAFile));
    // The status text, wrong size or wrong title, becomes the detail inside the message that this
    // is no ROM image.
    case RomCheckResult::RomWrongSize:
    case RomCheckResult::RomWrongTitle: throw Refusal(path, Message(MessageId::NotARomImage, {RomStatusText(status)}));
    }
    return rom;
}

// Input longer than limit is refused with the caller's own wording, the same for a file as for the
// standard input.
std::vector<std::uint8_t> ReadInputFile(const std::string& path, std::size_t limit, const std::string& tooLarge,
                                     CommandIo& io)
{
    if (IsStandardStream(path)) {
        std::optional<std::vector<std::uint8_t>> bytes = ReadStandardInput(path, limit, io);
        if (!bytes)
            throw Refusal(path, tooLarge);
        return std::move(*bytes);
    }
    // Looking at the kind first gives a missing file and a directory their own messages. A file
    // that disappears after this still ends in a Refusal, through the handler below.
    switch (KindOf(path)) {
    case FileKind::Missing: throw Refusal(path, Message(MessageId::NotFound));
    case FileKind::Directory: throw Refusal(path, Message(MessageId::NotAFile));
    case FileKind::Other: break; // a regular file, or a pipe given by name
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = ReadWholeFile(ArgumentPath(path), limit);
    } catch (const std::system_error& error) {
        throw RomAccessRefusal(path, error, MessageId::CannotRead);
    }
    if (!bytes)
        throw Refusal(path, tooLarge);
    // *bytes is not a plain local name, so without std::move the whole vector would be copied on
    // return.
    return std::move(*bytes);
}

} // namespace kelvarin::cli
