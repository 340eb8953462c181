// diff ROM_A ROM_B: the cells whose object numbers differ.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "core/formats/level_text/level_text_writer.h"

namespace kelvarin::cli {

int RunDiff(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(QStringLiteral("diff"), QStringLiteral("diff ROM_A ROM_B"),
                         QStringLiteral("Lists every cell whose object number differs between two ROM images\n"
                                        "of the game, one per line:\n"
                                        "  level N \"NAME\" X=column Y=row: a -> b\n"
                                        "(X from the left, Y from the top, both from 0; a in ROM_A, b in\n"
                                        "ROM_B), then the number of differing cells.\n"
                                        "Exit status, as diff's: 0 when no cell differs, 1 when some do (or a\n"
                                        "file is refused), 2 for a usage error."));
    parser.AddPositional(QStringLiteral("ROM_A"), QStringLiteral("The first ROM image."));
    parser.AddPositional(QStringLiteral("ROM_B"), QStringLiteral("The second ROM image."));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList files = parser.Positionals({QStringLiteral("ROM_A"), QStringLiteral("ROM_B")}, 2);
    const LevelGrid a = LoadRecognisedLevels(files[0]);
    const LevelGrid b = LoadRecognisedLevels(files[1]);

    int differing = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        const QString header = QString::fromStdString(text::LevelHeaderLine(level)); // level N "NAME"
        for (int row = 0; row < kRowCount; ++row) {
            for (int column = 0; column < kColumnCount; ++column) {
                const TilePosition tile(TileRow{row}, TileColumn{column});
                if (a(level, tile) == b(level, tile))
                    continue;
                ++differing;
                io.out << header << " X=" << column << " Y=" << row << ": " << int{a(level, tile)} << " -> "
                       << int{b(level, tile)} << '\n';
            }
        }
    }
    io.out << differing << (differing == 1 ? " cell differs" : " cells differ") << '\n';
    return differing == 0 ? kExitSuccess : kExitRefused;
}

} // namespace kelvarin::cli
