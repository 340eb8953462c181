// Fuzzes the reading of Tiled maps, JSON and TMX, with their layer data in
// CSV or base64, uncompressed or zlib or gzip compressed, and the check that
// takes a map for a level.
//
// The first input byte picks what the rest is (its value modulo 3), and how
// it is put in a map (the value divided by 3):
//
//   0  a map file as it is.
//   1  gids, 4 bytes each (little-endian), which a map of level 3 holds in
//      one of ten ways: JSON with an array, CSV text, base64, zlib or gzip;
//      TMX with CSV, base64, zlib, gzip or one <tile> element a gid. The map
//      must read back as exactly those gids.
//   2  compressed layer data as it is (zlib or gzip, JSON or TMX), put into
//      the map in base64. The map's gids are what zlib inflates from it
//      when read here at one go, within the same limit.
//
// Whatever the map, it is read or refused with a reason. A map taken for a
// level holds one level's cells, each the gid less the first gid of the
// level's own tileset; the level written as a map again and read back is the
// same level.

#include "cli/messages.h"
#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"
#include "cli/tiled/tiled_writer.h"
#include "core/pictures/level_catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kelvarin;
using namespace kelvarin::cli;
using namespace kelvarin::cli::tiled;

// The most a layer's data may inflate to (layer_data.cpp), and the piece it
// inflates at a time: past the one by a piece, a layer is surely too large.
constexpr qsizetype kLargestLayerBytes = 1 << 20;
constexpr qsizetype kInflatePiece = 4096;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<quint32> GidsOf(const QByteArray& bytes)
{
    std::vector<quint32> gids;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        gids.push_back(static_cast<quint32>(data[i]) | static_cast<quint32>(data[i + 1]) << 8
                       | static_cast<quint32>(data[i + 2]) << 16 | static_cast<quint32>(data[i + 3]) << 24);
    return gids;
}

QByteArray BytesOf(const std::vector<quint32>& gids)
{
    QByteArray bytes;
    for (const quint32 gid : gids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>(gid >> shift & 0xFF));
    return bytes;
}

// zlib's deflate, as a zlib stream (windowBits 15) or a gzip file (15 + 16).
QByteArray Deflate(const QByteArray& bytes, int windowBits)
{
    z_stream stream{};
    Require(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    Require(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

struct Inflated {
    bool complete = false; // the stream ended well
    QByteArray bytes;      // what it gave, up to the room there was
};

// zlib's inflate at one go, with room for a piece more than the limit.
Inflated InflateAtOnce(const QByteArray& packed, int windowBits)
{
    static std::vector<unsigned char> room(kLargestLayerBytes + kInflatePiece + 1);
    z_stream stream{};
    Require(inflateInit2(&stream, windowBits) == Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = room.data();
    stream.avail_out = static_cast<uInt>(room.size());
    const int status = inflate(&stream, Z_FINISH);
    Inflated inflated{status == Z_STREAM_END,
                      QByteArray(reinterpret_cast<const char*>(room.data()), static_cast<qsizetype>(stream.total_out))};
    inflateEnd(&stream);
    return inflated;
}

// How a map holds its layer's data.
struct LayerForm {
    bool tmx = false;
    QString encoding;    // "csv" or "base64"; empty: a JSON array, or TMX <tile> elements
    QString compression; // "", "zlib" or "gzip"
};

// A map of level 3, tileset A from gid 1, whose one tile layer holds `data`
// in `form` (for a JSON array, `data` is the array's text).
QByteArray MapOfLevel3(const LayerForm& form, const QByteArray& data)
{
    if (form.tmx) {
        QByteArray dataElement = "<data";
        if (!form.encoding.isEmpty())
            dataElement += " encoding=\"" + form.encoding.toLatin1() + "\"";
        if (!form.compression.isEmpty())
            dataElement += " compression=\"" + form.compression.toLatin1() + "\"";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<map orientation=\"orthogonal\" width=\"13\" height=\"11\" tilewidth=\"16\" tileheight=\"16\">\n"
               " <properties><property name=\"level\" type=\"int\" value=\"3\"/></properties>\n"
               " <tileset firstgid=\"1\" source=\"tilesets/A.tsj\"/>\n"
               " <layer id=\"1\" name=\"objects\" width=\"13\" height=\"11\">\n"
               "  "
               + dataElement + ">" + data + "</data>\n </layer>\n</map>\n";
    }
    // The writer's own map of level 3, its layer's data replaced.
    static const QJsonObject written = QJsonDocument::fromJson(LevelMapJson(LevelGrid{}, 3)).object();
    QJsonObject map = written;
    QJsonArray layers = map[QStringLiteral("layers")].toArray();
    QJsonObject layer = layers[0].toObject();
    layer.remove(QStringLiteral("data"));
    if (!form.encoding.isEmpty())
        layer[QStringLiteral("encoding")] = form.encoding;
    if (!form.compression.isEmpty())
        layer[QStringLiteral("compression")] = form.compression;
    layers[0] = layer;
    map[QStringLiteral("layers")] = layers;
    // The data goes in as text: an array of any length is quicker to write so.
    QByteArray document = QJsonDocument(map).toJson(QJsonDocument::Compact);
    const QByteArray value = form.encoding.isEmpty() ? data : "\"" + data + "\"";
    document.insert(document.indexOf("\"type\":\"tilelayer\""), "\"data\":" + value + ",");
    return document;
}

std::optional<MapContent> Read(const QByteArray& bytes, std::string* reason = nullptr)
{
    try {
        return ReadTiledMap(bytes);
    } catch (const MapFault& fault) {
        Require(!fault.reason().empty() && fault.place().line >= 0 && fault.place().column >= 0);
        if (reason)
            *reason = fault.reason();
        return std::nullopt;
    }
}

std::optional<LevelMap> Check(const MapContent& map)
{
    try {
        return CheckLevelMap(map);
    } catch (const MapFault& fault) {
        Require(!fault.reason().empty());
        return std::nullopt;
    }
}

// A level taken from a map is the map's cells, and comes back from its own map.
void CheckLevel(const MapContent& map, const LevelMap& level)
{
    Require(level.level >= 0 && level.level < kLevelCount);
    Require(map.gids.size() == static_cast<std::size_t>(kTilesPerLevel));
    const QString setName = TilesetName(LevelPictureSet(level.level));
    const auto ours = std::find_if(map.tilesets.begin(), map.tilesets.end(),
                                   [&](const TilesetReference& tileset) { return tileset.name == setName; });
    Require(ours != map.tilesets.end() && ours->firstGid >= 1);
    for (std::size_t tile = 0; tile < level.cells.size(); ++tile) {
        const qint64 tileId = qint64{map.gids[tile]} - ours->firstGid;
        Require(tileId >= 0 && tileId < kTilesetTileCount && tileId == level.cells[tile]);
    }

    LevelGrid grid;
    for (int tile = 0; tile < kTilesPerLevel; ++tile)
        grid(level.level, TilePosition::FromIndex(tile)) = level.cells[static_cast<std::size_t>(tile)];
    const auto again = Read(LevelMapJson(grid, level.level));
    Require(again.has_value());
    const auto reread = Check(*again);
    Require(reread && reread->level == level.level && reread->cells == level.cells);
}

void ReadAndCheck(const QByteArray& bytes, std::optional<MapContent>* read = nullptr, std::string* reason = nullptr)
{
    const std::optional<MapContent> map = Read(bytes, reason);
    if (map) {
        if (const auto level = Check(*map))
            CheckLevel(*map, *level);
    }
    if (read)
        *read = map;
}

void FuzzGids(unsigned form, const QByteArray& rest)
{
    const std::vector<quint32> gids = GidsOf(rest);
    const QByteArray raw = BytesOf(gids);
    QStringList numbers;
    for (const quint32 gid : gids)
        numbers << QString::number(gid);
    const QByteArray csv = numbers.join(QLatin1Char(',')).toLatin1();

    const QString csvText = QStringLiteral("csv");
    const QString base64 = QStringLiteral("base64");
    const QString zlib = QStringLiteral("zlib");
    const QString gzip = QStringLiteral("gzip");
    const LayerForm forms[] = {
        {false, {}, {}},       {false, csvText, {}}, {false, base64, {}}, {false, base64, zlib}, {false, base64, gzip},
        {true, csvText, {}},   {true, base64, {}},   {true, base64, zlib}, {true, base64, gzip},  {true, {}, {}},
    };
    const LayerForm& chosen = forms[form % std::size(forms)];
    QByteArray data;
    if (chosen.encoding == base64) {
        const int windowBits = chosen.compression == gzip ? 15 + 16 : 15;
        data = (chosen.compression.isEmpty() ? raw : Deflate(raw, windowBits)).toBase64();
    } else if (chosen.encoding == csvText) {
        data = csv;
    } else if (!chosen.tmx) {
        data = "[" + csv + "]";
    } else {
        for (const QString& number : numbers)
            data += "<tile gid=\"" + number.toLatin1() + "\"/>";
    }
    const QByteArray map = MapOfLevel3(chosen, data);

    std::optional<MapContent> read;
    ReadAndCheck(map, &read);
    Require(read && read->tileLayers == 1 && read->gids == gids);
    // Level 3 takes tileset A, gids 1 to 256: the map is a level exactly when
    // it holds 143 of those.
    const bool aLevel = gids.size() == static_cast<std::size_t>(kTilesPerLevel)
                        && std::all_of(gids.begin(), gids.end(), [](quint32 gid) { return gid >= 1 && gid <= 256; });
    Require(Check(*read).has_value() == aLevel);
}

void FuzzPacked(unsigned form, const QByteArray& packed)
{
    const bool tmx = form & 1;
    const bool gzip = form & 2;
    const QString compression = gzip ? QStringLiteral("gzip") : QStringLiteral("zlib");
    const QByteArray map = MapOfLevel3({tmx, QStringLiteral("base64"), compression}, packed.toBase64());

    std::optional<MapContent> read;
    std::string reason;
    ReadAndCheck(map, &read, &reason);

    const Inflated inflated = InflateAtOnce(packed, gzip ? 15 + 16 : 15);
    const bool fits = inflated.complete && inflated.bytes.size() <= kLargestLayerBytes;
    const bool wholeGids = inflated.bytes.size() % 4 == 0;
    Require(read.has_value() == (fits && wholeGids));
    if (read)
        Require(read->gids == GidsOf(inflated.bytes));
    if (inflated.bytes.size() > kLargestLayerBytes + kInflatePiece)
        Require(reason == Message(MessageId::MapLayerTooLarge, {ByteCountText(kLargestLayerBytes)}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned what = data[0] % 3;
    const unsigned form = data[0] / 3;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (what) {
    case 0: ReadAndCheck(rest); break;
    case 1: FuzzGids(form, rest); break;
    default: FuzzPacked(form, rest); break;
    }
    return 0;
}
