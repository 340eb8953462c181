#pragma once

#include "cli/command_io.h"
#include "qt_common/file_names.h"
#include "qt_common/file_paths.h"
#include "cli/messages.h"
#include "core/level/level_grid.h"
#include "core/level/rom_image.h"

#include <QByteArray>
#include <QString>

#include <system_error>

namespace kelvarin::cli {

// The system's reason for a failure, in the tool's words.
QString SystemReason(const std::system_error& error);

// A failure to read or write a ROM image (`failure` is CannotRead or
// CannotWrite) as the refusal of that file.
Refusal RomAccessRefusal(const QString& path, const std::system_error& error, MessageId failure);

// A ROM image that another program changed after it was checked, so that
// it is no longer a whole ROM image of the game.
Refusal RomChangedRefusal(const QString& path);

// The sizes of the image's two forms (RomForm, from the core) in Qt's byte
// count type.
inline constexpr qint64 kHeaderedSize = static_cast<qint64>(RomImageSize(RomForm::Headered));
inline constexpr qint64 kHeaderlessSize = static_cast<qint64>(RomImageSize(RomForm::Headerless));

// Where the copier header ends in a file of that form (0 for headerless).
constexpr qint64 HeaderSize(RomForm form) { return static_cast<qint64>(CopierHeaderSize(form)); }

// What a file given as a ROM image of the game turns out to be: the core's
// recognition of it, or the reason it could not be read.
struct RomStatus {
    RomRecognition found;
    bool sizeAtLeast = false; // WrongSize on the standard input: more than `found.size` bytes, not read to the end
    QString error;            // when not empty, the file could not be read, for this reason

    bool recognised() const { return error.isEmpty() && found.result == RomCheckResult::RomRecognised; }
    RomForm form() const { return found.form; }
};

// A ROM image of the game, read whole, in either form.
struct GameRom {
    QString path; // as given; "-" for the standard input
    QByteArray bytes;
    RomForm form = RomForm::Headered;

    qint64 headerSize() const { return HeaderSize(form); }
    // The cartridge image: the bytes after the copier header, if any.
    QByteArray Cartridge() const { return bytes.mid(headerSize()); }
    LevelGrid Levels() const;
};

// What bytes of a whole file are as a ROM image of the game.
RomStatus RecogniseRomBytes(const QByteArray& bytes);

// Reads the file ("-": the standard input) and says what it is; the bytes
// read are kept in `bytes` when it is recognised.
RomStatus ExamineRom(const QString& path, CommandIo& io, QByteArray* bytes = nullptr);

// The state as check prints it: "recognised (headered)", "wrong size (N bytes)"...
QString RomStatusText(const RomStatus& status);

// The ROM image of the game in the file, in either form; throws Refusal for
// anything else.
GameRom ReadGameRom(const QString& path, CommandIo& io);

// A file read whole (standard input for "-"), refused when it holds more than
// `limit` bytes (`tooLarge` says why in that case).
QByteArray ReadInputFile(const QString& path, qint64 limit, const QString& tooLarge, CommandIo& io);

// Whether a file argument names the standard input or output.
inline bool IsStandardStream(const QString& path) { return path == QLatin1String("-"); }

} // namespace kelvarin::cli
