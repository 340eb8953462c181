#pragma once

#include "cli/command_io.h"
#include "cli/messages.h"
#include "core/level/editor_state.h"

#include <QByteArray>
#include <QString>

#include <system_error>

namespace kelvarin::cli {

// The system's reason for a failure, as the user reads it.
QString SystemReason(const std::system_error& error);

// A failure to read or write a ROM image (`failure` is CannotRead or
// CannotWrite) as the refusal of that file.
Refusal RomAccessRefusal(const QString& path, const std::system_error& error, MessageId failure);

// A ROM image that another program changed after it was checked, so that
// it is no longer a whole ROM image of the game.
Refusal RomChangedRefusal(const QString& path);

// What a file given as a ROM image of the game turns out to be.
struct RomStatus {
    enum class Kind { Recognised, NotFound, NotAFile, Unreadable, WrongSize, WrongTitle };
    Kind kind = Kind::NotFound;
    qint64 size = 0; // for WrongSize
    QString error;   // for Unreadable: the system's reason

    bool recognised() const { return kind == Kind::Recognised; }
};

// Runs the editor's own check on the file and says why it failed.
RomStatus ExamineRom(const QString& path);

// The state as check prints it: "recognised", "wrong size (N bytes)"…
QString RomStatusText(const RomStatus& status);

// Refuses (throws Refusal) a file that is not a recognised ROM image.
void RequireRecognisedRom(const QString& path);

// The levels of a recognised ROM image, read as the editor's Open reads them.
LevelGrid LoadRecognisedLevels(const QString& path);

// The whole of a recognised ROM image.
QByteArray ReadRecognisedRom(const QString& path);

// A file read whole (standard input for "-"), refused when it holds more than
// `limit` bytes (`tooLarge` says why in that case).
QByteArray ReadInputFile(const QString& path, qint64 limit, const QString& tooLarge, CommandIo& io);

} // namespace kelvarin::cli
