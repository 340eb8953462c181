// Tiled's JSON map format (.tmj, .json), read with QJsonDocument.

#include "cli/messages.h"
#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <vector>

namespace kelvarin::cli::tiled {
namespace {

// The line and column of a byte offset, both from 1, counted in characters.
MapPlace PlaceOfOffset(const QByteArray& bytes, qsizetype offset)
{
    const QByteArray before = bytes.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return {before.count('\n') + 1, QString::fromUtf8(before.mid(lineStart)).size() + 1};
}

// The whole number the map gives for `key`, refused unless it lies in
// [least, most]; -1 where the map gives no number.
qint64 Integer(const QJsonObject& object, const char* key, qint64 least, qint64 most)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    // Compared as doubles: both bounds are exact there, and a number out of
    // range never reaches the conversion.
    if (!(number >= static_cast<double>(least) && number <= static_cast<double>(most)) || std::floor(number) != number)
        throw MapFault(Message(MessageId::MapNumberOutOfRange,
                               {key, StdText(QString::number(number, 'g', QLocale::FloatingPointShortest)),
                                std::to_string(least), std::to_string(most)}));
    return static_cast<qint64>(number);
}

// A value as the map writes it.
QString ValueText(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

// The gid in a data array: a whole number of 32 bits, or the layer is damaged.
quint32 Gid(const QJsonValue& value)
{
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 4294967295.0 || std::floor(number) != number)
        throw MapFault(
            Message(MessageId::MapLayerDamaged, {Message(MessageId::MapNotAGid, {StdText(ValueText(value))})}));
    return static_cast<quint32>(number);
}

void ReadTileLayer(const QJsonObject& layer, MapContent& map)
{
    if (++map.tileLayers > 1)
        return;
    const QJsonValue data = layer.value(QStringLiteral("data"));
    if (data.isArray()) {
        for (const QJsonValue& gid : data.toArray())
            map.gids.push_back(Gid(gid));
    } else {
        map.gids = DecodeLayerData(data.toString().toLatin1(),
                                   layer.value(QStringLiteral("encoding")).toString(QStringLiteral("csv")),
                                   layer.value(QStringLiteral("compression")).toString(), {});
    }
}

// The layers in the order Tiled draws them, a group's layers in its place.
// The groups still open are kept in a list, not on the reader's stack, so
// that no nesting of groups can exhaust it.
void ReadLayers(const QJsonArray& layers, MapContent& map)
{
    struct OpenGroup {
        QJsonArray layers;
        qsizetype next = 0;
    };
    std::vector<OpenGroup> open{{layers, 0}};
    while (!open.empty()) {
        OpenGroup& group = open.back();
        if (group.next == group.layers.size()) {
            open.pop_back();
            continue;
        }
        const QJsonObject layer = group.layers.at(group.next++).toObject();
        const QString type = layer.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("group"))
            open.push_back({layer.value(QStringLiteral("layers")).toArray(), 0});
        else if (type == QLatin1String("tilelayer"))
            ReadTileLayer(layer, map);
    }
}

} // namespace

MapContent ReadJsonMap(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw MapFault(Message(MessageId::MapSyntax, {StdText(error.errorString())}), PlaceOfOffset(bytes, error.offset));
    const QJsonObject object = document.object();
    if (!document.isObject() || object.value(QStringLiteral("type")).toString() != QLatin1String("map"))
        throw MapFault(Message(MessageId::NotAMap));

    MapContent map;
    map.orientation = object.value(QStringLiteral("orientation")).toString();
    map.width = Integer(object, "width", 0, kLargestMapDimension);
    map.height = Integer(object, "height", 0, kLargestMapDimension);
    map.tileWidth = Integer(object, "tilewidth", 0, kLargestMapDimension);
    map.tileHeight = Integer(object, "tileheight", 0, kLargestMapDimension);
    map.infinite = object.value(QStringLiteral("infinite")).toBool();
    for (const QJsonValue& entry : object.value(QStringLiteral("properties")).toArray()) {
        const QJsonObject property = entry.toObject();
        if (property.value(QStringLiteral("name")).toString() == QLatin1String(kLevelProperty))
            map.level = ValueText(property.value(QStringLiteral("value")));
    }
    for (const QJsonValue& entry : object.value(QStringLiteral("tilesets")).toArray()) {
        const QJsonObject tileset = entry.toObject();
        TilesetReference reference;
        reference.firstGid = Integer(tileset, "firstgid", 0, kLargestGid);
        reference.name = tileset.contains(QStringLiteral("source"))
                             ? QFileInfo(tileset.value(QStringLiteral("source")).toString()).completeBaseName()
                             : tileset.value(QStringLiteral("name")).toString();
        map.tilesets.push_back(reference);
    }
    if (!map.infinite)
        ReadLayers(object.value(QStringLiteral("layers")).toArray(), map);
    return map;
}

MapContent ReadTiledMap(const QByteArray& bytes)
{
    // A UTF-8 byte order mark may stand ahead of XML or JSON, once.
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    const QByteArray text = bytes.startsWith(kByteOrderMark) ? bytes.mid(3) : bytes;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '<')
            return ReadTmxMap(text);
        if (c == '{')
            return ReadJsonMap(text);
        break;
    }
    throw MapFault(Message(MessageId::NotAMap));
}

} // namespace kelvarin::cli::tiled
