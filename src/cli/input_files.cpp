#include "cli/input_files.h"

#include "cli/messages.h"
#include "core/level/rom_image.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kelvarin::cli {
namespace {

constexpr qint64 kHeaderlessTitleOffset = static_cast<qint64>(kRomTitleOffset) - HeaderSize(RomForm::Headered);

// Reads up to limit + 1 bytes, so that a larger input shows itself without
// being read whole (it may be a pipe that never ends). Gives false when there
// is more than `limit`.
bool ReadUpTo(QIODevice& device, qint64 limit, const QString& name, QByteArray& bytes)
{
    char chunk[65536];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got < 0)
            throw Refusal(name, Message(MessageId::CannotRead, {Message(MessageId::ReadFailed)}));
        if (got == 0)
            return true;
        bytes.append(chunk, got);
        if (bytes.size() > limit)
            return false;
    }
}

// Opens an existing file for reading through its name as the system holds it.
void OpenForReading(QFile& file, const QString& path)
{
#ifdef _WIN32
    const int fd = _wopen(qt_common::ToFilesystemPath(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    const int fd = ::open(qt_common::ToFilesystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        throw Refusal(path, Message(MessageId::CannotRead, {SystemReason(std::system_error(errno, std::generic_category()))}));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
#ifdef _WIN32
        _close(fd);
#else
        ::close(fd);
#endif
        throw Refusal(path, Message(MessageId::CannotRead, {Message(MessageId::ReadFailed)}));
    }
}

enum class FileKind { Missing, Directory, Regular, Other };

FileKind KindOf(const QString& path, qint64* size = nullptr)
{
    std::error_code error;
    const auto status = std::filesystem::status(qt_common::ToFilesystemPath(path), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return FileKind::Missing;
    if (error)
        throw Refusal(path, Message(MessageId::CannotRead, {SystemReason(std::system_error(error))}));
    if (status.type() == std::filesystem::file_type::directory)
        return FileKind::Directory;
    if (status.type() != std::filesystem::file_type::regular)
        return FileKind::Other;
    if (size) {
        const auto length = std::filesystem::file_size(qt_common::ToFilesystemPath(path), error);
        *size = error ? -1 : static_cast<qint64>(length);
    }
    return FileKind::Regular;
}

bool HasTitleAt(const QByteArray& bytes, qint64 offset)
{
    return bytes.mid(offset, static_cast<qsizetype>(kRomTitle.size()))
           == QByteArray(kRomTitle.data(), static_cast<qsizetype>(kRomTitle.size()));
}

} // namespace

QString SystemReason(const std::system_error& error)
{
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
    QString reason = QString::fromLocal8Bit(code.message().c_str());
    if (!reason.isEmpty() && reason.size() > 1 && reason[1].isLower())
        reason[0] = reason[0].toLower();
    return reason;
}

Refusal RomAccessRefusal(const QString& path, const std::system_error& error, MessageId failure)
{
    return Refusal(path, Message(failure, {SystemReason(error)}));
}

Refusal RomChangedRefusal(const QString& path)
{
    return Refusal(path, Message(MessageId::NoLongerRom));
}

LevelGrid GameRom::Levels() const
{
    LevelGrid grid;
    const qint64 at = static_cast<qint64>(LevelBlockOffset(form));
    std::memcpy(grid.cells().data(), bytes.constData() + at, grid.cells().size());
    return grid;
}

RomStatus ClassifyRomBytes(const QByteArray& bytes)
{
    RomStatus status;
    if (bytes.size() == kHeaderedSize || bytes.size() == kHeaderlessSize) {
        status.form = bytes.size() == kHeaderedSize ? RomForm::Headered : RomForm::Headerless;
        const qint64 titleAt = kHeaderlessTitleOffset + HeaderSize(status.form);
        status.kind = HasTitleAt(bytes, titleAt) ? RomStatus::Kind::Recognised : RomStatus::Kind::WrongTitle;
    } else {
        status.kind = RomStatus::Kind::WrongSize;
        status.size = bytes.size();
    }
    return status;
}

RomStatus ExamineRom(const QString& path, CommandIo& io, QByteArray* kept)
{
    RomStatus status;
    QByteArray bytes;
    try {
        if (IsStandardStream(path)) {
            if (!io.in)
                throw Refusal(path, Message(MessageId::CannotRead, {Message(MessageId::ReadFailed)}));
            if (!ReadUpTo(*io.in, kHeaderedSize, path, bytes)) {
                status.kind = RomStatus::Kind::WrongSize;
                status.size = kHeaderedSize;
                status.sizeAtLeast = true;
                return status;
            }
        } else {
            // The core's check tells a missing path, a file that is not a
            // regular file and one of the wrong length; nothing of those is
            // read. A headerless image shows as the wrong size there.
            RomCheck check;
            try {
                check = InspectRomImage(qt_common::ToFilesystemPath(path));
            } catch (const std::system_error& error) {
                throw RomAccessRefusal(path, error, MessageId::CannotRead);
            }
            switch (check.result) {
            case RomCheckResult::RomNotFound: status.kind = RomStatus::Kind::NotFound; return status;
            case RomCheckResult::RomNotRegularFile: status.kind = RomStatus::Kind::NotAFile; return status;
            case RomCheckResult::RomWrongSize:
                if (check.size == kHeaderlessRomImageSize)
                    break;
                status.kind = RomStatus::Kind::WrongSize;
                status.size = static_cast<qint64>(check.size);
                return status;
            case RomCheckResult::RomRecognised:
            case RomCheckResult::RomWrongTitle: break;
            }
            QFile file;
            OpenForReading(file, path);
            if (!ReadUpTo(file, kHeaderedSize, path, bytes))
                throw Refusal(path, Message(MessageId::ChangedWhileRead));
        }
    } catch (const Refusal& refusal) {
        status.kind = RomStatus::Kind::Unreadable;
        status.error = refusal.reason();
        return status;
    }
    status = ClassifyRomBytes(bytes);
    if (kept && status.recognised())
        *kept = std::move(bytes);
    return status;
}

QString RomStatusText(const RomStatus& status)
{
    switch (status.kind) {
    case RomStatus::Kind::Recognised:
        return Message(status.form == RomForm::Headered ? MessageId::RomRecognisedHeadered
                                                        : MessageId::RomRecognisedHeaderless);
    case RomStatus::Kind::NotFound: return Message(MessageId::RomNotFound);
    case RomStatus::Kind::NotAFile: return Message(MessageId::RomNotAFile);
    case RomStatus::Kind::Unreadable: return status.error;
    case RomStatus::Kind::WrongSize:
        return Message(status.sizeAtLeast ? MessageId::RomTooLarge : MessageId::RomWrongSize,
                       {ByteCountText(status.size)});
    case RomStatus::Kind::WrongTitle: return Message(MessageId::RomWrongTitle);
    }
    return {};
}

GameRom ReadGameRom(const QString& path, CommandIo& io)
{
    GameRom rom;
    rom.path = path;
    const RomStatus status = ExamineRom(path, io, &rom.bytes);
    switch (status.kind) {
    case RomStatus::Kind::Recognised: rom.form = status.form; return rom;
    case RomStatus::Kind::NotFound: throw Refusal(path, Message(MessageId::NotFound));
    case RomStatus::Kind::NotAFile: throw Refusal(path, Message(MessageId::NotAFile));
    case RomStatus::Kind::Unreadable: throw Refusal(path, status.error);
    case RomStatus::Kind::WrongSize:
    case RomStatus::Kind::WrongTitle: throw Refusal(path, Message(MessageId::NotARomImage, {RomStatusText(status)}));
    }
    return rom;
}

QByteArray ReadInputFile(const QString& path, qint64 limit, const QString& tooLarge, CommandIo& io)
{
    QByteArray bytes;
    if (IsStandardStream(path)) {
        if (!io.in)
            throw Refusal(path, Message(MessageId::CannotRead, {Message(MessageId::ReadFailed)}));
        if (!ReadUpTo(*io.in, limit, path, bytes))
            throw Refusal(path, tooLarge);
        return bytes;
    }
    switch (KindOf(path)) {
    case FileKind::Missing: throw Refusal(path, Message(MessageId::NotFound));
    case FileKind::Directory: throw Refusal(path, Message(MessageId::NotAFile));
    case FileKind::Regular:
    case FileKind::Other: break; // a pipe given by name reads as well
    }
    QFile file;
    OpenForReading(file, path);
    if (!ReadUpTo(file, limit, path, bytes))
        throw Refusal(path, tooLarge);
    return bytes;
}

void SaveLevelsInPlace(const GameRom& rom, const LevelGrid& grid)
{
    try {
        SaveLevels(qt_common::ToFilesystemPath(rom.path), grid, rom.form);
    } catch (const RomImageChanged&) {
        throw RomChangedRefusal(rom.path);
    } catch (const std::system_error& error) {
        throw RomAccessRefusal(rom.path, error, MessageId::CannotWrite);
    }
}

} // namespace kelvarin::cli
