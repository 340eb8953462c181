/*
 * Writes a level as a Tiled JSON map, and a picture set as a JSON tileset with its atlas image.
 * The map names its tileset file and the tileset names its image, both through TilesetName, so the
 * names agree. The object number ties the contents together: a cell's gid is that number plus
 * kFirstGid, and the same number picks the tile's place in the atlas. TilesetPictureFiles lists
 * the paths that TilesetAtlas would load, without loading them.
 */
#include "cli/tiled/tiled_writer.h"

#include "cli/level_renderer.h"
#include "core/pictures/level_catalogue.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/pixel_font.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <optional>

namespace kelvarin::cli::tiled {
namespace {

// The version of the formats written, which Tiled 1.8 reads as its own.
const QString kFormatVersion = QStringLiteral("1.8");

// The first gid of a map's only tileset: gid = object number + 1.
constexpr int kFirstGid = 1;

// Where the layer's data goes in the written document, and its indent there.
constexpr char kDataMark[] = "@objects@";
// Qt indents by 4 for each depth: the layer's keys stand at 12, so the entries of its data array
// stand at 16.
constexpr int kDataIndent = 16;

// A level whose own set is `set`: the picture rule is asked for that level.
int LevelOfSet(PictureSet set)
{
    // The lowest matching level stands for the whole set, because TilePicturePath takes a level
    // and not a set.
    for (int level = 0; level < kLevelCount; ++level) {
        if (LevelPictureSet(level) == set)
            return level;
    }
    return 0; // COMMON, no level's own set: never asked for
}

// The tile's top left pixel in the atlas, counted row by row: tile 35 is column 3, row 2, so (48,
// 32).
QPoint TileCorner(int tileId)
{
    return QPoint(tileId % kTilesetColumns, tileId / kTilesetColumns) * kTilePixels;
}

QString LevelName(int level)
{
    // The catalogue is indexed without a check, so the level must lie in 0 to kLevelCount - 1. The
    // length is passed on because a string_view need not end in a zero.
    const std::string_view name = LevelCatalogue[static_cast<std::size_t>(level)].name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QJsonObject Property(const char* name, const char* type, const QJsonValue& value)
{
    return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                       {QStringLiteral("type"), QLatin1String(type)},
                       {QStringLiteral("value"), value}};
}

} // namespace

// The result must pass CheckLevelMap, which tests the orientation, sizes, level property, tileset
// name and single tile layer set here; a change to one of them needs a change there.
QByteArray LevelMapJson(const LevelGrid& grid, int level)
{
    const QJsonObject layer{
        {QStringLiteral("id"), 1},
        {QStringLiteral("name"), QLatin1String(kLayerName)},
        {QStringLiteral("type"), QStringLiteral("tilelayer")},
        {QStringLiteral("x"), 0},
        {QStringLiteral("y"), 0},
        {QStringLiteral("width"), kColumnCount},
        {QStringLiteral("height"), kRowCount},
        {QStringLiteral("opacity"), 1},
        {QStringLiteral("visible"), true},
        {QStringLiteral("data"), QLatin1String(kDataMark)},
    };
    const QString tileset = QStringLiteral("%1/%2.tsj").arg(QLatin1String(kTilesetFolder),
                                                            TilesetName(LevelPictureSet(level)));
    // The next layer id is 2 because the only layer has id 1.
    const QJsonObject map{
        {QStringLiteral("type"), QStringLiteral("map")},
        {QStringLiteral("version"), kFormatVersion},
        {QStringLiteral("orientation"), QStringLiteral("orthogonal")},
        {QStringLiteral("renderorder"), QStringLiteral("right-down")},
        {QStringLiteral("width"), kColumnCount},
        {QStringLiteral("height"), kRowCount},
        {QStringLiteral("tilewidth"), kTilePixels},
        {QStringLiteral("tileheight"), kTilePixels},
        {QStringLiteral("infinite"), false},
        {QStringLiteral("compressionlevel"), -1},
        {QStringLiteral("nextlayerid"), 2},
        {QStringLiteral("nextobjectid"), 1},
        {QStringLiteral("properties"),
         QJsonArray{Property(kLevelProperty, "int", level),
                    Property(kNameProperty, "string", LevelName(level))}},
        {QStringLiteral("tilesets"),
         QJsonArray{QJsonObject{{QStringLiteral("firstgid"), kFirstGid}, {QStringLiteral("source"), tileset}}}},
        {QStringLiteral("layers"), QJsonArray{layer}},
    };
    // The gids go in one row of the map a line, 13 to a line, as a person
    // reads them; the document holds a mark where they belong.
    QByteArray rows = "[";
    for (int row = 0; row < kRowCount; ++row) {
        rows += row == 0 ? "\n" : ",\n";
        rows += QByteArray(kDataIndent, ' ');
        for (int column = 0; column < kColumnCount; ++column) {
            if (column > 0)
                rows += ", ";
            // Object number 0 becomes gid 1 and 255 becomes 256, since gid 0 would mean an empty
            // cell. CheckLevelMap takes the first gid off again.
            rows += QByteArray::number(grid(level, TilePosition(TileRow{row}, TileColumn{column})) + kFirstGid);
        }
    }
    // The closing bracket stands at 12, level with the "data" key.
    rows += "\n" + QByteArray(kDataIndent - 4, ' ') + "]";
    QByteArray document = QJsonDocument(map).toJson(QJsonDocument::Indented);
    // The mark is replaced together with its quotes, so that "data" holds an array of numbers and
    // not a string.
    document.replace(QByteArray("\"") + kDataMark + "\"", rows);
    return document;
}

// The tile count, columns and image size must match the grid that TileCorner and TilesetAtlas lay
// out, or Tiled would cut the image in the wrong places.
QByteArray TilesetJson(PictureSet set)
{
    const QJsonObject tileset{
        {QStringLiteral("type"), QStringLiteral("tileset")},
        {QStringLiteral("version"), kFormatVersion},
        {QStringLiteral("name"), TilesetName(set)},
        {QStringLiteral("tilewidth"), kTilePixels},
        {QStringLiteral("tileheight"), kTilePixels},
        {QStringLiteral("tilecount"), kTilesetTileCount},
        {QStringLiteral("columns"), kTilesetColumns},
        {QStringLiteral("margin"), 0},
        {QStringLiteral("spacing"), 0},
        {QStringLiteral("image"), TilesetName(set) + QStringLiteral(".png")},
        {QStringLiteral("imagewidth"), kAtlasPixels},
        {QStringLiteral("imageheight"), kAtlasPixels},
    };
    return QJsonDocument(tileset).toJson(QJsonDocument::Indented);
}

QImage PlaceholderTile(int objectNumber)
{
    // Black with a dashed rim and the number in grey digits: plainly none of
    // the pictures, whose faces are bevelled, and still telling its number.
    const QRgb ink = qRgb(0xC0, 0xC0, 0xC0);
    QImage tile(kTilePixels, kTilePixels, QImage::Format_ARGB32);
    tile.fill(qRgb(0, 0, 0));
    // Every second pixel is inked. The sides are offset against each other so that each inks one
    // corner; i ends at 14, which keeps i + 1 on the last pixel, 15.
    for (int i = 0; i < kTilePixels; i += 2) {
        for (const QPoint rim : {QPoint(i, 0), QPoint(i + 1, kTilePixels - 1), QPoint(0, i + 1), QPoint(kTilePixels - 1, i)})
            tile.setPixel(rim, ink);
    }
    // Centres the number by its drawn width, so that one, two and three digits all sit in the
    // middle.
    const QPoint topLeft((kTilePixels - qt_common::NumberWidth(objectNumber)) / 2,
                         (kTilePixels - qt_common::kDigitHeight) / 2);
    qt_common::DrawNumber(tile, objectNumber, topLeft, QColor(ink));
    return tile;
}

// Lists paths set by set in number order. Numbers without a picture are left out, and a path that
// comes up twice is listed twice.
std::vector<std::filesystem::path> TilesetPictureFiles(const std::vector<PictureSet>& sets,
                                                       const PictureDirectory& pictureDir)
{
    std::vector<std::filesystem::path> files;
    for (PictureSet set : sets) {
        for (int number = 0; number < kTilesetTileCount; ++number) {
            if (auto path = TilePicturePath(pictureDir, LevelOfSet(set), static_cast<ObjectNumber>(number)))
                files.push_back(std::move(*path));
        }
    }
    return files;
}

QImage TilesetAtlas(PictureSet set, const PictureDirectory& pictureDir)
{
    QImage atlas(kAtlasPixels, kAtlasPixels, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so the atlas is cleared before tiles are copied in.
    atlas.fill(Qt::transparent);
    const int level = LevelOfSet(set);
    for (int number = 0; number < kTilesetTileCount; ++number) {
        const auto path = TilePicturePath(pictureDir, level, static_cast<ObjectNumber>(number));
        // Every number fills its cell, with a placeholder where it has no picture, so tile ids
        // stay equal to object numbers.
        CopyIntoCell(atlas, path ? LoadTilePicture(*path) : PlaceholderTile(number), TileCorner(number));
    }
    return atlas;
}

} // namespace kelvarin::cli::tiled
