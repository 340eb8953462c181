// check: whether each file is a ROM image of the game, and in which form.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"

#include <algorithm>

namespace kelvarin::cli {

int RunCheck(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(CommandId::Check,
                         "Tells for each file whether it is a ROM image of the game, in either\n"
                         "form: headered, 524,800 bytes (a 512-byte copier header and the\n"
                         "512 KiB cartridge image), the file the editor opens; or headerless,\n"
                         "the 524,288-byte cartridge image alone. Prints one line per file,\n"
                         "FILE: followed by one of: recognised (headered), recognised\n"
                         "(headerless) with how to add the header the editor needs, wrong size\n"
                         "(N bytes), wrong title, not found, not a file, cannot be read (reason).\n"
                         "Exit status: 0 when every file is recognised, else 1.");
    parser.AddPositional("ROM", "The files to check; - reads the standard input.",
                         "ROM...");
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    // At least one file is needed, and -1 sets no upper limit.
    const std::vector<std::string> files = parser.Positionals({"ROM"}, -1);
    // A second "-" would find the standard input already used up, so the command stops before it
    // examines any file.
    if (std::count(files.begin(), files.end(), "-") > 1)
        parser.Fail(Message(MessageId::StandardInputTwice));
    bool allRecognised = true;
    for (const std::string& path : files) {
        // Examined outside the && below, so a file that fails does not keep the later ones from
        // being reported.
        const RomStatus status = ExamineRom(path, io);
        allRecognised = allRecognised && status.recognised();
        io.out << ShownFileName(path) << ": " << RomStatusText(status);
        // The form is asked for only once the file is recognised. The hint continues the same
        // output line, which is why the line break is written separately after it, and for the
        // standard input it names "-" instead of a shown file name.
        if (status.recognised() && status.form() == RomForm::Headerless)
            io.out << Message(MessageId::HeaderlessHint,
                              {IsStandardStream(path) ? std::string("-") : ShownFileName(path)});
        io.out << '\n';
    }
    // One unrecognised file among many is enough for status 1.
    return allRecognised ? kExitSuccess : kExitRefused;
}

} // namespace kelvarin::cli
