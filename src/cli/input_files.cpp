#include "cli/input_files.h"

#include "cli/messages.h"
#include "core/level/rom_image.h"
#include "qt_common/file_paths.h"

#include <QFile>
#include <QFileInfo>

#include <system_error>

namespace kelvarin::cli {
namespace {

// Reads up to limit + 1 bytes, so that a larger input shows itself without
// being read whole (it may be a pipe that never ends).
QByteArray ReadUpTo(QIODevice& device, qint64 limit, const QString& name, const QString& tooLarge)
{
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        if (got < 0)
            throw Refusal(name, Message(MessageId::CannotRead, {device.errorString()}));
        if (got == 0)
            break;
        bytes.append(chunk, got);
        if (bytes.size() > limit)
            throw Refusal(name, tooLarge);
    }
    return bytes;
}

} // namespace

QString SystemReason(const std::system_error& error)
{
    return QString::fromLocal8Bit(error.code().message().c_str());
}

Refusal RomAccessRefusal(const QString& path, const std::system_error& error, MessageId failure)
{
    return Refusal(path, Message(failure, {SystemReason(error)}));
}

Refusal RomChangedRefusal(const QString& path)
{
    return Refusal(path, Message(MessageId::NoLongerRom));
}

RomStatus ExamineRom(const QString& path)
{
    RomStatus status;
    RomCheck check;
    try {
        check = InspectRomImage(qt_common::ToFilesystemPath(path));
    } catch (const std::system_error& error) {
        status.kind = RomStatus::Kind::Unreadable;
        status.error = SystemReason(error);
        return status;
    }
    switch (check.result) {
    case RomCheckResult::RomRecognised: status.kind = RomStatus::Kind::Recognised; break;
    case RomCheckResult::RomWrongSize:
        status.kind = RomStatus::Kind::WrongSize;
        status.size = static_cast<qint64>(check.size);
        break;
    case RomCheckResult::RomWrongTitle: status.kind = RomStatus::Kind::WrongTitle; break;
    case RomCheckResult::RomNotFound: status.kind = RomStatus::Kind::NotFound; break;
    case RomCheckResult::RomNotRegularFile: status.kind = RomStatus::Kind::NotAFile; break;
    }
    return status;
}

QString RomStatusText(const RomStatus& status)
{
    switch (status.kind) {
    case RomStatus::Kind::Recognised: return Message(MessageId::RomRecognised);
    case RomStatus::Kind::NotFound: return Message(MessageId::RomNotFound);
    case RomStatus::Kind::NotAFile: return Message(MessageId::RomNotAFile);
    case RomStatus::Kind::Unreadable: return Message(MessageId::RomUnreadable, {status.error});
    case RomStatus::Kind::WrongSize: return Message(MessageId::RomWrongSize, {ByteCountText(status.size)});
    case RomStatus::Kind::WrongTitle: return Message(MessageId::RomWrongTitle);
    }
    return {};
}

void RequireRecognisedRom(const QString& path)
{
    const RomStatus status = ExamineRom(path);
    switch (status.kind) {
    case RomStatus::Kind::Recognised: return;
    case RomStatus::Kind::NotFound: throw Refusal(path, Message(MessageId::NotFound));
    case RomStatus::Kind::NotAFile: throw Refusal(path, Message(MessageId::NotAFile));
    case RomStatus::Kind::Unreadable: throw Refusal(path, Message(MessageId::CannotRead, {status.error}));
    case RomStatus::Kind::WrongSize:
    case RomStatus::Kind::WrongTitle: throw Refusal(path, Message(MessageId::NotARomImage, {RomStatusText(status)}));
    }
}

LevelGrid LoadRecognisedLevels(const QString& path)
{
    RequireRecognisedRom(path);
    LevelGrid grid;
    try {
        LoadLevels(qt_common::ToFilesystemPath(path), grid);
    } catch (const RomImageChanged&) {
        throw RomChangedRefusal(path);
    } catch (const std::system_error& error) {
        throw RomAccessRefusal(path, error, MessageId::CannotRead);
    }
    return grid;
}

QByteArray ReadRecognisedRom(const QString& path)
{
    RequireRecognisedRom(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal(path, Message(MessageId::CannotRead, {file.errorString()}));
    const QByteArray bytes = ReadUpTo(file, kRomImageSize, path, Message(MessageId::ChangedWhileRead));
    // Checked again on the bytes themselves: the file may have changed since.
    if (bytes.size() != static_cast<qsizetype>(kRomImageSize)
        || bytes.mid(static_cast<qsizetype>(kRomTitleOffset), static_cast<qsizetype>(kRomTitle.size()))
               != QByteArray(kRomTitle.data(), static_cast<qsizetype>(kRomTitle.size())))
        throw Refusal(path, Message(MessageId::ChangedWhileRead));
    return bytes;
}

QByteArray ReadInputFile(const QString& path, qint64 limit, const QString& tooLarge, CommandIo& io)
{
    if (path == QLatin1String("-")) {
        if (!io.in)
            throw Refusal(ShownFileName(path), Message(MessageId::CannotRead, {QString()}));
        return ReadUpTo(*io.in, limit, ShownFileName(path), tooLarge);
    }
    const QFileInfo info(path);
    if (!info.exists())
        throw Refusal(path, Message(MessageId::NotFound));
    if (info.isDir())
        throw Refusal(path, Message(MessageId::NotAFile));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refusal(path, Message(MessageId::CannotRead, {file.errorString()}));
    return ReadUpTo(file, limit, path, tooLarge);
}

} // namespace kelvarin::cli
