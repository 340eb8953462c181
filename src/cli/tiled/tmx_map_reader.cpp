// Tiled's XML map format (.tmx), read with QXmlStreamReader.

#include "cli/messages.h"
#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace kelvarin::cli::tiled {
namespace {

class TmxReader {
public:
    explicit TmxReader(const QByteArray& bytes) : xml_(bytes) {}

    MapContent Read()
    {
        if (!xml_.readNextStartElement()) {
            Check();
            throw MapFault(Message(MessageId::NotAMap));
        }
        if (xml_.name() != QLatin1String("map"))
            throw MapFault(Message(MessageId::NotAMap), Here());
        map_.mapPlace = Here();
        map_.orientation = Text("orientation");
        map_.width = Number("width", 0, kLargestMapDimension);
        map_.height = Number("height", 0, kLargestMapDimension);
        map_.tileWidth = Number("tilewidth", 0, kLargestMapDimension);
        map_.tileHeight = Number("tileheight", 0, kLargestMapDimension);
        map_.infinite = Number("infinite", 0, 1) == 1;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("properties"))
                ReadMapProperties();
            else if (xml_.name() == QLatin1String("tileset"))
                ReadTileset();
            else
                ReadLayersAndGroups();
        }
        Check();
        return map_;
    }

private:
    MapPlace Here() const { return {xml_.lineNumber(), xml_.columnNumber()}; }

    // A syntax fault anywhere ends the reading, with the parser's own words.
    void Check()
    {
        if (xml_.hasError())
            throw MapFault(Message(MessageId::MapSyntax, {StdText(xml_.errorString())}), Here());
    }

    QString Text(const char* attribute) const { return xml_.attributes().value(QLatin1String(attribute)).toString(); }

    // The whole number an attribute of the current element gives, refused
    // (at the element) unless it lies in [least, most]; -1 where there is no
    // such attribute.
    qint64 Number(const char* attribute, qint64 least, qint64 most) const
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        if (!attributes.hasAttribute(QLatin1String(attribute)))
            return -1;
        const QStringView text = attributes.value(QLatin1String(attribute));
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (!ok || number < least || number > most) {
            constexpr qsizetype kLongestShown = 24;
            QString shown = text.left(kLongestShown).toString();
            if (text.size() > kLongestShown)
                shown += QStringLiteral("...");
            throw MapFault(Message(MessageId::MapNumberOutOfRange,
                                   {attribute, StdText(shown), std::to_string(least), std::to_string(most)}),
                           Here());
        }
        return number;
    }

    void ReadMapProperties()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("property") && Text("name") == QLatin1String(kLevelProperty)) {
                map_.levelPlace = Here();
                const bool inAttribute = xml_.attributes().hasAttribute(QStringLiteral("value"));
                map_.level = Text("value");
                const QString content = xml_.readElementText(QXmlStreamReader::SkipChildElements);
                if (!inAttribute)
                    map_.level = content;
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    void ReadTileset()
    {
        TilesetReference reference;
        reference.firstGid = Number("firstgid", 0, kLargestGid);
        reference.name = xml_.attributes().hasAttribute(QStringLiteral("source"))
                             ? QFileInfo(Text("source")).completeBaseName()
                             : Text("name");
        map_.tilesets.push_back(reference);
        xml_.skipCurrentElement();
    }

    // Reads the layer, group or other element just started, and the rest of
    // the groups it opens. Groups are followed with a count of those open, not
    // by recursion: however deeply a map nests them, the reader's stack stays
    // the same.
    void ReadLayersAndGroups()
    {
        int openGroups = 0;
        for (;;) {
            if (xml_.name() == QLatin1String("group"))
                ++openGroups;
            else if (xml_.name() == QLatin1String("layer"))
                ReadLayer();
            else
                xml_.skipCurrentElement();
            // The next element inside the open groups; each group's end closes it.
            while (openGroups > 0 && !xml_.readNextStartElement())
                --openGroups;
            if (openGroups == 0)
                return;
        }
    }

    void ReadLayer()
    {
        if (++map_.tileLayers > 1) {
            if (map_.tileLayers == 2)
                map_.secondLayerPlace = Here();
            xml_.skipCurrentElement();
            return;
        }
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("data"))
                ReadData();
            else
                xml_.skipCurrentElement();
        }
    }

    void ReadData()
    {
        map_.dataPlace = Here();
        const QString encoding = Text("encoding");
        const QString compression = Text("compression");
        if (encoding.isEmpty()) {
            // One <tile gid="..."/> element a cell; a cell without gid is empty.
            while (xml_.readNextStartElement()) {
                if (xml_.name() == QLatin1String("tile")) {
                    const qint64 gid = Number("gid", 0, kLargestGid);
                    map_.gids.push_back(gid < 0 ? 0u : static_cast<quint32>(gid));
                }
                xml_.skipCurrentElement();
            }
            return;
        }
        const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
        Check();
        map_.gids = DecodeLayerData(text.toLatin1(), encoding, compression, map_.dataPlace);
    }

    QXmlStreamReader xml_;
    MapContent map_;
};

} // namespace

MapContent ReadTmxMap(const QByteArray& bytes) { return TmxReader(bytes).Read(); }

} // namespace kelvarin::cli::tiled
