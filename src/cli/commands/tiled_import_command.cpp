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
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace kelvarin::cli {
namespace {

// A level map is a few kilobytes; anything far larger is the wrong file.
constexpr std::size_t kLargestMap = 4 * 1024 * 1024;

// The maps a directory holds (its files, links to files too, with a map's
// extension, hidden ones left out), named as the directory is given, then
// "/" and the map's name, by name; nothing when the path is no directory.
std::optional<std::vector<std::string>> MapsInDirectory(const std::string& path)
{
#ifdef _WIN32
    // Qt's names spell every Windows name, and reach names over 260
    // characters long.
    const QString name = qt_common::FromFilesystemPath(ArgumentPath(path));
    // A path that does not exist is no directory either, so it goes back to the caller as a file
    // name.
    if (!QFileInfo(name).isDir())
        return std::nullopt;
    const QDir directory(name);
    std::vector<std::string> maps;
    // Without QDir::Hidden the listing leaves hidden files out, and CaseSensitive keeps the
    // patterns to lower case: "A.TMJ" is not taken.
    for (const QString& map :
         directory.entryList({QStringLiteral("*.tmj"), QStringLiteral("*.json"), QStringLiteral("*.tmx")},
                             QDir::Files | QDir::CaseSensitive, QDir::Name))
        maps.push_back(ArgumentOfPath(qt_common::ToFilesystemPath(directory.filePath(map))));
    return maps;
#else
    // Looked at as the file functions name it: Qt's names cannot spell a
    // Linux name that is not UTF-8.
    namespace fs = std::filesystem;
    const fs::path directory = ArgumentPath(path);
    std::error_code error;
    // A missing or unreadable path also gives false here. The caller then treats it as a file, and
    // the attempt to read it reports what is wrong.
    if (!fs::is_directory(directory, error))
        return std::nullopt;
    std::vector<std::string> names;
    // With an error code, a failure to open or advance sets `error` and ends the loop instead of
    // throwing. The test after the loop tells that from a complete listing, so a partly read
    // directory is never taken for the whole.
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        const fs::path extension = entry->path().extension();
        // Kept apart from `error`, so that one entry whose type cannot be found, such as a broken
        // link, is skipped without the whole directory being refused.
        std::error_code typeError;
        if (name.front() != '.' && entry->is_regular_file(typeError) &&
            (extension == ".tmj" || extension == ".json" || extension == ".tmx"))
            names.push_back(name);
    }
    if (error)
        throw Refusal(path, Message(MessageId::CannotRead, {SystemReason(std::system_error(error))}));
    // The iterator gives entries in no set order. Sorting makes the order of reading, and so which
    // fault is reported first, the same on every run. The order is by bytes: "level-10.tmj" comes
    // before "level-9.tmj".
    std::sort(names.begin(), names.end());
    std::vector<std::string> maps;
    for (const std::string& name : names)
        maps.push_back((directory / name).native());
    return maps;
#endif
}

// The maps the directories hold, by name; the files given as they are.
std::vector<std::string> MapFiles(const std::vector<std::string>& given)
{
    std::vector<std::string> files;
    for (const std::string& path : given) {
        // "-" is never looked up as a directory, even where one has that name; "./-" reaches it.
        const std::optional<std::vector<std::string>> maps =
            IsStandardStream(path) ? std::nullopt : MapsInDirectory(path);
        // No value means the path is not a directory and stands for itself; an empty list means a
        // directory without maps, which is refused below rather than passed over in silence.
        if (!maps) {
            files.push_back(path);
            continue;
        }
        if (maps->empty())
            throw Refusal(path, Message(MessageId::NoMapsInDirectory));
        // The order of the arguments is kept: "b.tmj dir", with a.tmj and c.tmj in dir, gives
        // b.tmj, dir/a.tmj, dir/c.tmj. A file reached twice stays in the list twice and is refused
        // later, as its level then comes twice.
        files.insert(files.end(), maps->begin(), maps->end());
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

// Reads the bytes, parses them as a map, then checks the map as a level. The parser and the checks
// know nothing of file names, so their MapFault becomes a Refusal with the path here; other
// exceptions pass through unchanged.
tiled::LevelMap ReadLevelMap(const std::string& path, CommandIo& io)
{
    const std::vector<std::uint8_t> bytes =
        ReadInputFile(path, kLargestMap, Message(MessageId::MapTooLarge, {ByteCountText(kLargestMap)}), io);
    try {
        return tiled::CheckLevelMap(tiled::ReadTiledMap(ToByteArray(bytes)));
    } catch (const tiled::MapFault& fault) {
        throw Refusal(PlacedName(path, fault.place()), fault.reason());
    }
}

} // namespace

// Gathers all the maps in a grid in memory and writes the image once, at the end. Any exception
// before that leaves the ROM file as it was.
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
    // The standard input can be read to its end only once, so a second "-" would find nothing
    // left. One "-" among files and directories is fine.
    if (std::count(maps.begin(), maps.end(), "-") > 1)
        parser.Fail(Message(MessageId::StandardInputTwice));

    GameRom image = ReadGameRom(rom, io);
    // Starts from the levels already in the image, so those that no map replaces are saved with
    // the object numbers they had.
    LevelGrid grid = image.Levels();
    // The level number of each map read so far, with the path it came from, for naming both files
    // when a level comes twice.
    std::map<int, std::string> seen;
    // MapFiles lists every directory before the first map is read, so a directory without maps is
    // refused ahead of any fault inside a map.
    for (const std::string& path : MapFiles(maps)) {
        const tiled::LevelMap map = ReadLevelMap(path, io);
        // Checked across all files and directories together: if a.tmj and then b.tmj both hold
        // level 5, b.tmj is refused and a.tmj is named as the first. Without this the later map
        // would silently win.
        if (const auto first = seen.find(map.level); first != seen.end())
            throw Refusal(path, Message(MessageId::MapLevelTwice, {std::to_string(map.level),
                                                                   ShownFileName(first->second)}));
        seen.emplace(map.level, path);
        // Cell i of the map goes to the position with index i, so both must number the tiles
        // alike. The loop relies on CheckLevelMap for a valid level number and a full set of
        // cells: 13 x 11, which is 143.
        for (int tile = 0; tile < kTilesPerLevel; ++tile)
            grid(map.level, TilePosition::FromIndex(tile)) = map.cells[static_cast<std::size_t>(tile)];
    }
    // Must stay after the loop: saving inside it would leave earlier levels written when a later
    // map is refused.
    SaveLevelsInPlace(image, grid);
    return kExitSuccess;
}

} // namespace kelvarin::cli
