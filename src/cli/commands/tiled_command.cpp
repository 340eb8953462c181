// tiled export|import: levels as Tiled maps, and back.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/messages.h"

namespace kelvarin::cli {

int RunTiled(const std::vector<std::string>& arguments, CommandIo& io)
{
    // "tiled export ..." and "tiled import ..." are commands of their own;
    // "tiled" alone, or with anything else, comes here.
    CommandParser parser(
        CommandId::Tiled,
        Fill("Levels as maps of the Tiled map editor, and back.\n"
             "\n"
             "  %1\n"
             "      writes DIR/level-NN.tmj for each level, and DIR/tilesets/SET.tsj\n"
             "      with its picture SET.png for each picture set they use\n"
             "  %2\n"
             "      writes the levels of the maps into the ROM image, in place\n"
             "\n"
             "'kelvarin-cli tiled export --help' and 'kelvarin-cli tiled import --help'\n"
             "explain each.",
             {CommandEntryOf(CommandId::TiledExport).synopsis, CommandEntryOf(CommandId::TiledImport).synopsis}));
    parser.AddPositional("ACTION", "export or import.", "export|import");
    if (!parser.Parse(arguments, io))
        return kExitSuccess;
    const std::string action = parser.Positionals({"export|import"}, -1).at(0);
    parser.Fail(Message(MessageId::UnknownTiledAction, {action}));
}

} // namespace kelvarin::cli
