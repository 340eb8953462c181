// tiled import: the levels of Tiled maps into the ROM image, in place.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/file_arguments.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"
#include "qt_common/file_paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <vector>

namespace kelvarin::cli {
namespace {

// A level map is a few kilobytes; anything far larger is the wrong file.
constexpr std::size_t kLargestMap = 4 * 1024 * 1024;

// The maps a directory holds, by name; the files given as they are.
std::vector<std::string> MapFiles(const std::vector<std::string>& given)
{
    // Keeps the order of the arguments and puts a directory's maps in the directory's place.
    // Nothing is dropped as a duplicate: a map named both by itself and through its directory is
    // listed twice, and the check for repeated levels then refuses it.
    std::vector<std::string> files;
    for (const std::string& path : given) {
        const QString name = qt_common::FromFilesystemPath(ArgumentPath(path));
        // "-" is tested first, so it means the standard input even if a directory has that name. A
        // path that does not exist is no directory either and is passed on; ReadInputFile then
        // reports it as not found.
        if (IsStandardStream(path) || !QFileInfo(name).isDir()) {
            files.push_back(path);
            continue;
        }
        const QDir directory(name);
        // Takes files directly in the directory, not in folders below it, so the tilesets folder
        // of an export stays out. The patterns are case-sensitive, and sorting by name makes the
        // reading order, and with it the fault reported first, the same on each run.
        const QStringList names =
            directory.entryList({QStringLiteral("*.tmj"), QStringLiteral("*.json"), QStringLiteral("*.tmx")},
                                QDir::Files | QDir::CaseSensitive, QDir::Name);
        // A directory without maps is refused even when other arguments do hold some, since it is
        // more likely a wrong path than a wish to import nothing.
        if (names.isEmpty())
            throw Refusal(path, Message(MessageId::NoMapsInDirectory));
        for (const QString& map : names)
            files.push_back(ArgumentOfPath(qt_common::ToFilesystemPath(directory.filePath(map))));
    }
    return files;
}

// "FILE", "FILE:LINE:COLUMN" where the fault has a place.
std::string PlacedName(const std::string& path, tiled::MapPlace place)
{
    if (place.line <= 0)
        return path;
    return ShownFileName(path) + ':' + std::to_string(place.line) + ':' + std::to_string(place.column);
}

// Reads, parses and checks one map. Faults of the map formats come as MapFault, which knows no
// file name; here they become a Refusal that carries it.
tiled::LevelMap ReadLevelMap(const std::string& path, CommandIo& io)
{
    const std::vector<std::uint8_t> bytes =
        ReadInputFile(path, kLargestMap, Message(MessageId::MapTooLarge, {ByteCountText(kLargestMap)}), io);
    // The file is read outside this block because ReadInputFile already throws a Refusal with the
    // path; only parsing and checking need translating.
    try {
        return tiled::CheckLevelMap(tiled::ReadTiledMap(ToByteArray(bytes)));
    } catch (const tiled::MapFault& fault) {
        throw Refusal(PlacedName(path, fault.place()), fault.reason());
    }
}

} // namespace

// Collects the levels of all maps in a grid in memory and saves once at the end. The first fault
// throws out of the loop, so the levels of maps already read are dropped with the grid and the ROM
// file stays as it was.
int RunTiledImport(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::TiledImport,
        "Reads levels from maps of the Tiled map editor, as 'tiled export' writes\n"
        "them or as Tiled saves them again, in JSON (.tmj, .json) or TMX (.tmx,\n"
        "layer data as CSV or base64, uncompressed or zlib or gzip compressed),\n"
        "and writes them into the ROM image in place (either form), as the\n"
        "editor's Save As does: the file keeps its length and only the level\n"
        "block changes; levels no map holds keep their bytes. Each map's level\n"
        "is its \"level\" property. A map must be orthogonal, 13 x 11 tiles of\n"
        "16 x 16, with one tile layer whose every cell holds an unflipped tile of\n"
        "the level's own tileset, and each level may come once. Every map is\n"
        "checked first; the first fault is reported as FILE: reason, or as\n"
        "FILE:LINE:COLUMN: reason where the format keeps places (any fault in a\n"
        "TMX map, a syntax fault in a JSON map); on any fault nothing is written.");
    parser.AddPositional("ROM",
                         "The ROM image to write the levels into, headered or headerless; a "
                         "file, written in place (not -).");
    parser.AddPositional("DIR_OR_FILES",
                         "Maps, or directories whose .tmj, .json and .tmx files are all read; - reads "
                         "one map from the standard input.",
                         "DIR_OR_FILES...");
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::vector<std::string> given = parser.Positionals({"ROM", "DIR_OR_FILES"}, -1);
    const std::string& rom = given.front();
    const std::vector<std::string> maps(given.begin() + 1, given.end());
    if (IsStandardStream(rom))
        parser.Fail(Message(MessageId::NoStandardRom));
    // The standard input can hold one map, and a second read would find it used up. This counts
    // the arguments as given, before directories are expanded.
    if (std::count(maps.begin(), maps.end(), "-") > 1)
        parser.Fail(Message(MessageId::StandardInputTwice));

    GameRom image = ReadGameRom(rom, io);
    // Starts from the levels now in the image, so those that no map holds are saved back with the
    // same object numbers.
    LevelGrid grid = image.Levels();
    // Maps each level already taken to the file it came from, so that a clash can name both files.
    std::map<int, std::string> seen;
    for (const std::string& path : MapFiles(maps)) {
        const tiled::LevelMap map = ReadLevelMap(path, io);
        // If copy.json and level-05.tmj both say level 5, the one read second is refused and the
        // message names the first. The level is the map's own property; the file name plays no
        // part. Without this check the later map would silently win.
        if (const auto first = seen.find(map.level); first != seen.end())
            throw Refusal(path, Message(MessageId::MapLevelTwice, {std::to_string(map.level),
                                                                   ShownFileName(first->second)}));
        seen.emplace(map.level, path);
        // Cells are taken in index order, 13 x 11 = 143 to a level, and FromIndex turns each index
        // into its place in the grid. map.cells must hold that many, or the access would run past
        // its end.
        for (int tile = 0; tile < kTilesPerLevel; ++tile)
            grid(map.level, TilePosition::FromIndex(tile)) = map.cells[static_cast<std::size_t>(tile)];
    }
    SaveLevelsInPlace(image, grid);
    return kExitSuccess;
}

} // namespace kelvarin::cli
