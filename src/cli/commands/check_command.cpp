// check ROM...: whether each file is a ROM image of the game.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"

namespace kelvarin::cli {

int RunCheck(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(QStringLiteral("check"), QStringLiteral("check ROM..."),
                         QStringLiteral("Tells for each file whether it is a ROM image of the game that the\n"
                                        "editor opens: 524,800 bytes (a 512-byte copier header and the 512 KiB\n"
                                        "cartridge image) with the game's internal title. Prints one line per\n"
                                        "file, FILE: followed by one of: recognised, wrong size (N bytes),\n"
                                        "wrong title, not found, not a file, cannot be read (reason).\n"
                                        "Exit status: 0 when every file is recognised, else 1."));
    parser.AddPositional(QStringLiteral("ROM"), QStringLiteral("The files to check."), QStringLiteral("ROM..."));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    bool allRecognised = true;
    for (const QString& path : parser.Positionals({QStringLiteral("ROM")}, -1)) {
        const RomStatus status = ExamineRom(path);
        allRecognised = allRecognised && status.recognised();
        io.out << path << ": " << RomStatusText(status) << '\n';
    }
    return allRecognised ? kExitSuccess : kExitRefused;
}

} // namespace kelvarin::cli
