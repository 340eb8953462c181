// tiled export|import: levels as Tiled maps, and back.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/messages.h"

namespace kelvarin::cli {

int RunTiled(const QStringList& arguments, CommandIo& io)
{
    // "tiled export ..." is the command "tiled export" with its own help.
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("export"))
        return RunTiledExport(arguments.mid(1), io);
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("import"))
        return RunTiledImport(arguments.mid(1), io);

    CommandParser parser(
        CommandId::Tiled,
        QStringLiteral("Levels as maps of the Tiled map editor, and back.\n"
                       "\n"
                       "  %1\n"
                       "      writes DIR/level-NN.tmj for each level, and DIR/tilesets/SET.tsj\n"
                       "      with its picture SET.png for each picture set they use\n"
                       "  %2\n"
                       "      writes the levels of the maps into the ROM image, in place\n"
                       "\n"
                       "'kelvarin-cli tiled export --help' and 'kelvarin-cli tiled import --help'\n"
                       "explain each.")
            .arg(QLatin1String(CommandEntryOf(CommandId::TiledExport).synopsis),
                 QLatin1String(CommandEntryOf(CommandId::TiledImport).synopsis)));
    parser.AddPositional(QStringLiteral("ACTION"), QStringLiteral("export or import."), QStringLiteral("export|import"));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;
    const QString action = parser.Positionals({QStringLiteral("export|import")}, -1).at(0);
    parser.Fail(Message(MessageId::UnknownTiledAction, {action}));
}

} // namespace kelvarin::cli
