// export: levels as plain text.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/output_files.h"
#include "core/formats/level_text/level_text_writer.h"

#include <set>
#include <span>
#include <string>
#include <vector>

namespace kelvarin::cli {

// Everything the arguments alone can show wrong is settled before the ROM is opened, and the whole
// text is built in memory before any of it goes out.
int RunExport(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(CommandId::Export,
                         "Writes levels of a ROM image of the game as plain text, stable and\n"
                         "easy to compare. For each level a header line\n"
                         "  level N \"NAME\"\n"
                         "(N the level number, 0 to 38, NAME its name in the editor's level\n"
                         "list), then its 11 rows of 13 object numbers, each right-aligned in\n"
                         "width 3 and separated by one blank; a blank line between levels.\n"
                         "'import' reads the text back.");
    AddRomToReadPositional(parser);
    parser.AddOption({{"level"},
                      "Export level N (0 to 38); repeat for more levels. Without it, all 39 "
                      "levels. Levels are written in ascending order.",
                      "N",
                      {}});
    parser.AddOutputOption("Write the text to FILE, replacing it as a whole, instead of to "
                           "the standard output (which -o - names too).");
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::string rom = parser.Positionals({"ROM"}, 1).at(0);
    // A std::set both drops repeats and sorts, so "--level 7 --level 2 --level 7" gives levels 2
    // and 7, the ascending order the help promises.
    const std::set<int> chosen = ChosenLevels(parser);
    std::string output = parser.Output(false, true);
    // From here on an empty name is the one mark for the standard output, so the two tests of
    // output below need not know about "-".
    if (output == "-")
        output.clear(); // "-o -" is the standard output, as without -o
    // Runs before the ROM is read or anything is written, since replacing the ROM image with its
    // own text would lose it.
    if (!output.empty())
        RefuseOutputOverInputs(output, {rom});

    const LevelGrid grid = ReadGameRom(rom, io).Levels();
    const std::vector<int> levels(chosen.begin(), chosen.end());
    const std::string text = text::WriteLevelText(grid, levels);
    // The text goes to the file byte for byte as a vector, so no newline translation of a text
    // stream comes between.
    if (!output.empty())
        WriteNewFile(output, std::vector<std::uint8_t>(text.begin(), text.end()), io);
    else
        io.out << text;
    return kExitSuccess;
}

} // namespace kelvarin::cli
