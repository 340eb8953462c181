// tiled export: levels as Tiled maps, with a tileset for each picture set
// they use.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/file_arguments.h"
#include "cli/input_files.h"
#include "cli/level_renderer.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "cli/picture_dir.h"
#include "cli/qt_text.h"
#include "cli/tiled/tiled_writer.h"
#include "core/pictures/level_catalogue.h"
#include "qt_common/file_paths.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace kelvarin::cli {
namespace {

// A file of the directory, named as the commands name the files they write:
// the directory as given, then "/" and the name.
std::string FileIn(const std::filesystem::path& directory, const QString& name)
{
    // Joined as filesystem paths, so the directory never passes through a QString; only `name`,
    // which the program makes itself, is converted from Qt text.
    const std::filesystem::path file = directory / qt_common::ToFilesystemPath(name);
    // The generic form separates with "/" on Windows too. Its text is UTF-8 by type, so the path
    // built from it does not depend on the system's narrow code page.
    return ArgumentOfPath(std::filesystem::path(file.generic_u8string()));
}

} // namespace

// Works in the order arguments, ROM image, pictures, output directory, files. A refusal in any of
// the first three leaves the disk untouched, since the first change is the making of the
// directories.
int RunTiledExport(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::TiledExport,
        "Writes levels of a ROM image of the game as maps of the Tiled map editor\n"
        "(Tiled 1.8 or later), to paint, copy and undo there; 'tiled import' brings\n"
        "them back. For each level DIR/level-NN.tmj (NN the level number, two\n"
        "digits): an orthogonal map of 13 x 11 tiles of 16 x 16 pixels with one\n"
        "tile layer, \"objects\", and the map properties \"level\" and \"name\". For\n"
        "each picture set the levels use, DIR/tilesets/SET.tsj (SET: A to F, BONUS,\n"
        "BOSS) with its picture SET.png: 256 tiles in 16 columns, tile id = object\n"
        "number, each drawn from the picture file the editor shows for that\n"
        "number in a level of the set; a number with no picture there shows as a\n"
        "dark placeholder tile with the number written on it. Maps refer to their\n"
        "tileset by a relative path, so DIR can be moved as a whole. Files of\n"
        "these names in DIR are replaced.");
    AddRomToReadPositional(parser);
    parser.AddOption({{"level"}, "Export level N (0 to 38); repeat for more levels. Without it, all 39 levels.", "N", {}});
    parser.AddOutputOption("The directory to write the maps into; made when it does not exist.");
    AddPicturesOption(parser);
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::string rom = parser.Positionals({"ROM"}, 1).at(0);
    const std::set<int> levels = ChosenLevels(parser);
    const std::string outputArgument = parser.Output(true);
    // Looked at and written as the file functions name it, not through Qt's
    // names, which cannot spell a Linux name that is not UTF-8.
    const std::filesystem::path output = ArgumentPath(outputArgument);
    const PictureDirectory pictures = ChosenPictureDir(parser);

    // Only the levels are kept; the image's bytes go at the end of this statement, and the ROM is
    // never written here.
    const LevelGrid grid = ReadGameRom(rom, io).Levels();

    // Every picture is loaded before anything is written.
    std::vector<PictureSet> sets;
    // Collects each picture set once, in the order the levels first use it: three levels using
    // sets X, Y and X give {X, Y}.
    for (int level : levels) {
        if (std::find(sets.begin(), sets.end(), LevelPictureSet(level)) == sets.end())
            sets.push_back(LevelPictureSet(level));
    }
    // Several missing pictures are refused here together; a single one passes and is refused by
    // the loader while the atlases are made.
    RefuseMissingPictures(tiled::TilesetPictureFiles(sets, pictures), pictures, MessageId::TilesetPicturesMissing);
    // Parallel to `sets`: atlases[i] is the picture of sets[i], which the writing loop relies on.
    std::vector<QImage> atlases;
    for (PictureSet set : sets)
        atlases.push_back(tiled::TilesetAtlas(set, pictures));

    // If the path cannot be examined, exists() gives false and the making of the directories below
    // meets the failure instead.
    std::error_code error;
    if (std::filesystem::exists(output, error) && !std::filesystem::is_directory(output, error))
        throw Refusal(outputArgument, Message(MessageId::NotADirectoryForMaps));
    const std::filesystem::path tilesets = output / tiled::kTilesetFolder;
    // Makes the output directory as well when it is missing. Directories already there are no
    // error, so an export can be repeated into the same place.
    std::filesystem::create_directories(tilesets, error);
    if (error || !std::filesystem::is_directory(tilesets, error))
        throw Refusal(FileIn(output, QLatin1String(tiled::kTilesetFolder)),
                      Message(MessageId::CannotWrite, {Message(MessageId::WriteFailed)}));
    // Tilesets go before the maps that refer to them, and each picture before its .tsj, so a run
    // that stops midway leaves no new map without its tileset.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const QString name = tiled::TilesetName(sets[i]);
        WriteNewFile(FileIn(tilesets, name + QStringLiteral(".png")), AsBytes(PngBytes(atlases[i])), io);
        WriteNewFile(FileIn(tilesets, name + QStringLiteral(".tsj")), AsBytes(tiled::TilesetJson(sets[i])), io);
    }
    for (int level : levels) {
        WriteNewFile(FileIn(output, tiled::MapFileName(level)), AsBytes(tiled::LevelMapJson(grid, level)), io);
    }
    return kExitSuccess;
}

} // namespace kelvarin::cli
