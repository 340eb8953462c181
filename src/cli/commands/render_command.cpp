// render: a level drawn as the editor draws it.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/level_renderer.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "cli/picture_dir.h"

namespace kelvarin::cli {

int RunRender(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::Render,
        QStringLiteral("Draws a level of a ROM image of the game as a PNG picture of 208 x 176\n"
                       "pixels (13 x 11 cells of 16 x 16) times K, each cell from the same tile\n"
                       "picture files and the same rule as the editor's map. A picture is drawn\n"
                       "from its cell's top-left corner and cut to the cell. Cells with no\n"
                       "picture are transparent; a picture file the level needs but DIR lacks\n"
                       "is an error that names it."));
    AddRomToReadPositional(parser);
    parser.AddOption({QStringLiteral("level"), QStringLiteral("The level to draw, 0 to 38."), QStringLiteral("N")});
    parser.AddOutputOption(QStringLiteral("The PNG file to write, replaced as a whole; - writes the picture to "
                                          "the standard output."));
    AddPicturesOption(parser);
    parser.AddOption({QStringLiteral("scale"),
                      QStringLiteral("Enlarge K times, 1 to 32, each pixel a K x K square. Default: 1."),
                      QStringLiteral("K"), QStringLiteral("1")});
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QString rom = parser.Positionals({QStringLiteral("ROM")}, 1).at(0);
    const QStringList levels = parser.Values(QStringLiteral("level"));
    if (levels.isEmpty())
        parser.Fail(Message(MessageId::MissingOption, {QStringLiteral("--level N")}));
    if (levels.size() > 1)
        parser.Fail(Message(MessageId::OneLevelOnly));
    const int level = ParseLevelArgument(parser, levels.first());
    const QString output = parser.Output(true, true);
    if (!IsStandardStream(output) && !output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        parser.Fail(Message(MessageId::PngFileName));
    bool scaleOk = false;
    const QString scaleText = parser.Value(QStringLiteral("scale"));
    const int scale = scaleText.trimmed().toInt(&scaleOk, 10);
    if (!scaleOk || scale < 1 || scale > kLargestScale)
        parser.Fail(Message(MessageId::InvalidScale, {scaleText}));

    const PictureDirectory pictures = ChosenPictureDir(parser);
    RefuseOutputOverInputs(output, {rom});

    const LevelGrid grid = ReadGameRom(rom, io).Levels();
    WriteNewFile(output, PngBytes(RenderLevel(grid, level, pictures, scale)), io);
    return kExitSuccess;
}

} // namespace kelvarin::cli
