// tiled import: the levels of Tiled maps into the ROM image, in place.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "cli/tiled/map_content.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <vector>

namespace kelvarin::cli {
namespace {

// A level map is a few kilobytes; anything far larger is the wrong file.
constexpr qint64 kLargestMap = 4 * 1024 * 1024;

// The maps a directory holds, by name; the files given as they are.
QStringList MapFiles(const QStringList& given)
{
    QStringList files;
    for (const QString& path : given) {
        if (IsStandardStream(path) || !QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        const QDir directory(path);
        const QStringList names =
            directory.entryList({QStringLiteral("*.tmj"), QStringLiteral("*.json"), QStringLiteral("*.tmx")},
                                QDir::Files | QDir::CaseSensitive, QDir::Name);
        if (names.isEmpty())
            throw Refusal(path, Message(MessageId::NoMapsInDirectory));
        for (const QString& name : names)
            files << directory.filePath(name);
    }
    return files;
}

// "FILE", "FILE:LINE:COLUMN" where the fault has a place.
QString PlacedName(const QString& path, tiled::MapPlace place)
{
    if (place.line <= 0)
        return path;
    return QStringLiteral("%1:%2:%3").arg(ShownFileName(path)).arg(place.line).arg(place.column);
}

tiled::LevelMap ReadLevelMap(const QString& path, CommandIo& io)
{
    const QByteArray bytes =
        ReadInputFile(path, kLargestMap, Message(MessageId::MapTooLarge, {ByteCountText(kLargestMap)}), io);
    try {
        return tiled::CheckLevelMap(tiled::ReadTiledMap(bytes));
    } catch (const tiled::MapFault& fault) {
        throw Refusal(PlacedName(path, fault.place()), fault.reason());
    }
}

} // namespace

int RunTiledImport(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::TiledImport,
        QStringLiteral("Reads levels from maps of the Tiled map editor, as 'tiled export' writes\n"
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
                       "TMX map, a syntax fault in a JSON map); on any fault nothing is written."));
    parser.AddPositional(QStringLiteral("ROM"),
                         QStringLiteral("The ROM image to write the levels into, headered or headerless; a "
                                        "file, written in place (not -)."));
    parser.AddPositional(QStringLiteral("DIR_OR_FILES"),
                         QStringLiteral("Maps, or directories whose .tmj, .json and .tmx files are all read; - reads "
                                        "one map from the standard input."),
                         QStringLiteral("DIR_OR_FILES..."));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList given = parser.Positionals({QStringLiteral("ROM"), QStringLiteral("DIR_OR_FILES")}, -1);
    const QString& rom = given.first();
    if (IsStandardStream(rom))
        parser.Fail(Message(MessageId::NoStandardRom));
    if (given.mid(1).count(QStringLiteral("-")) > 1)
        parser.Fail(Message(MessageId::StandardInputTwice));

    GameRom image = ReadGameRom(rom, io);
    LevelGrid grid = image.Levels();
    std::map<int, QString> seen;
    for (const QString& path : MapFiles(given.mid(1))) {
        const tiled::LevelMap map = ReadLevelMap(path, io);
        if (const auto first = seen.find(map.level); first != seen.end())
            throw Refusal(path, Message(MessageId::MapLevelTwice, {QString::number(map.level),
                                                                   ShownFileName(first->second)}));
        seen.emplace(map.level, path);
        for (int tile = 0; tile < kTilesPerLevel; ++tile)
            grid(map.level, TilePosition::FromIndex(tile)) = map.cells[static_cast<std::size_t>(tile)];
    }
    SaveLevelsInPlace(image, grid);
    return kExitSuccess;
}

} // namespace kelvarin::cli
