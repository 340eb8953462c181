// render: a level drawn as the editor draws it.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/level_renderer.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "cli/picture_dir.h"
#include "cli/qt_text.h"

namespace kelvarin::cli {

// All options are checked before the pictures are chosen and the ROM is read, so a mistyped
// argument costs no work and gets its own message.
int RunRender(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::Render,
        "Draws a level of a ROM image of the game as a PNG picture of 208 x 176\n"
        "pixels (13 x 11 cells of 16 x 16) times K, each cell from the same tile\n"
        "picture files and the same rule as the editor's map. A picture is drawn\n"
        "from its cell's top-left corner and cut to the cell. Cells with no\n"
        "picture are transparent; a picture file the level needs but DIR lacks\n"
        "is an error that names it.");
    AddRomToReadPositional(parser);
    parser.AddOption({{"level"}, "The level to draw, 0 to 38.", "N", {}});
    parser.AddOutputOption("The PNG file to write, replaced as a whole; - writes the picture to "
                           "the standard output.");
    AddPicturesOption(parser);
    parser.AddOption({{"scale"}, "Enlarge K times, 1 to 32, each pixel a K x K square. Default: 1.", "K", "1"});
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::string rom = parser.Positionals({"ROM"}, 1).at(0);
    // Values gives every --level, not just one, so that both a missing and a repeated option can
    // be told apart from the single one wanted. Unlike export, there is no default of all levels.
    const std::vector<std::string> levels = parser.Values("level");
    if (levels.empty())
        parser.Fail(Message(MessageId::MissingOption, {"--level N"}));
    if (levels.size() > 1)
        parser.Fail(Message(MessageId::OneLevelOnly));
    const int level = ParseLevelArgument(parser, levels.front());
    const std::string output = parser.Output(true, true);
    // The picture is PNG whatever the name says, so another ending is refused; the case of the
    // ending does not matter. The standard output has no name to check.
    if (!IsStandardStream(output) && !AsciiLowerCase(output).ends_with(".png"))
        parser.Fail(Message(MessageId::PngFileName));
    const std::string scaleText = parser.Value("scale");
    const std::optional<int> scale = WholeNumberArgument(scaleText);
    // The empty optional, from text that is no whole number, is tested first, so the comparisons
    // never dereference it. A scale of 3 gives 624 x 528 pixels; 0 and anything above
    // kLargestScale are refused.
    if (!scale || *scale < 1 || *scale > kLargestScale)
        parser.Fail(Message(MessageId::InvalidScale, {scaleText}));

    const PictureDirectory pictures = ChosenPictureDir(parser);
    // Comes before the write, because the output replaces its file as a whole.
    RefuseOutputOverInputs(output, {rom});

    const LevelGrid grid = ReadGameRom(rom, io).Levels();
    // Drawing and PNG encoding finish in memory as arguments of the call, so a level that cannot
    // be drawn leaves an existing output file as it was.
    WriteNewFile(output, AsBytes(PngBytes(RenderLevel(grid, level, pictures, *scale))), io);
    return kExitSuccess;
}

} // namespace kelvarin::cli
