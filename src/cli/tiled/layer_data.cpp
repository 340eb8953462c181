// A tile layer's data as Tiled writes it. zlib inflates both compressed
// forms: the zlib stream and the gzip file.

#include "cli/messages.h"
#include "cli/qt_text.h"
#include "cli/tiled/map_content.h"

#include <QList>

#include <zlib.h>

namespace kelvarin::cli::tiled {
namespace {

// A level's layer is 143 gids of 4 bytes; a layer many times that size is
// not a level's, and inflating stops there.
constexpr qsizetype kLargestLayerBytes = 1 << 20;

// Puts the specific reason and its detail inside the general damaged-layer message. It always
// throws, so callers need no return after it.
[[noreturn]] void Damaged(MessageId why, const std::string& detail, MapPlace place)
{
    throw MapFault(Message(MessageId::MapLayerDamaged, {Message(why, {detail})}), place);
}

// windowBits 15 reads a zlib stream; 15 + 16 a gzip file.
QByteArray Inflate(const QByteArray& packed, int windowBits, MapPlace place)
{
    // The zeroed fields make zlib use its default allocators; the input is attached only after
    // initialising.
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        Damaged(MessageId::MapInflaterFailed, {}, place);
    QByteArray out;
    char buffer[4096];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    // Each pass inflates up to 4096 bytes. The loop goes on while input is left or the buffer came
    // back full, since zlib may then hold more output. The size is tested after appending, so
    // `out` can pass the limit by at most one buffer.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    } while (status != Z_STREAM_END && out.size() <= kLargestLayerBytes
             && (stream.avail_in > 0 || stream.avail_out == 0));
    // Released before the checks below, because their throws would otherwise leave zlib's state
    // allocated.
    inflateEnd(&stream);
    // Past the limit the data is refused for its size, whether or not its
    // stream would have ended well.
    if (out.size() > kLargestLayerBytes)
        throw MapFault(Message(MessageId::MapLayerTooLarge, {ByteCountText(kLargestLayerBytes)}), place);
    // A stream cut short can use up its input with Z_OK, and empty input stops with Z_BUF_ERROR;
    // only Z_STREAM_END tells that the stream was read to its end.
    if (status != Z_STREAM_END)
        Damaged(MessageId::MapCompressedDataDamaged, {}, place);
    return out;
}

// Empty text gives no gids, but an empty field, as in "1,,2" or after a trailing comma, refuses
// the layer.
std::vector<quint32> FromCsv(const QByteArray& text, MapPlace place)
{
    std::vector<quint32> gids;
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return gids;
    for (const QByteArray& field : trimmed.split(',')) {
        bool ok = false;
        // Parsed in 64 bits, so that 4294967296 is seen to be too large instead of wrapping to 0.
        const qulonglong gid = field.trimmed().toULongLong(&ok, 10);
        if (!ok || gid > 0xFFFFFFFFu)
            Damaged(MessageId::MapNotAGid, StdText(QString::fromUtf8(field.trimmed().left(20))), place);
        gids.push_back(static_cast<quint32>(gid));
    }
    return gids;
}

} // namespace

std::vector<quint32> DecodeLayerData(const QByteArray& text, const QString& encoding, const QString& compression,
                                     MapPlace place)
{
    if (encoding == QLatin1String("csv")) {
        if (!compression.isEmpty())
            throw MapFault(Message(MessageId::MapLayerCompression, {StdText(compression)}), place);
        return FromCsv(text, place);
    }
    if (encoding != QLatin1String("base64"))
        throw MapFault(Message(MessageId::MapLayerEncoding, {StdText(encoding)}), place);

    QByteArray base64 = text;
    // White space is taken out first because the strict decoding below refuses characters outside
    // the base64 alphabet.
    base64.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        Damaged(MessageId::MapNotBase64, {}, place);
    QByteArray bytes = *decoded;
    if (compression == QLatin1String("zlib"))
        bytes = Inflate(bytes, 15, place);
    else if (compression == QLatin1String("gzip"))
        bytes = Inflate(bytes, 15 + 16, place);
    else if (!compression.isEmpty())
        throw MapFault(Message(MessageId::MapLayerCompression, {StdText(compression)}), place);
    // Counted after inflating: 572 bytes make 143 gids, 573 are refused. The loop below relies on
    // this to read four bytes at a time.
    if (bytes.size() % 4 != 0)
        Damaged(MessageId::MapGidsNotWhole, std::to_string(bytes.size()), place);

    std::vector<quint32> gids;
    gids.reserve(static_cast<std::size_t>(bytes.size() / 4));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        // The lowest byte comes first whatever the machine: 01 00 00 80 gives 0x80000001. Each
        // byte is widened before its shift, so the top one cannot run into an int's sign bit.
        gids.push_back(static_cast<quint32>(data[i]) | static_cast<quint32>(data[i + 1]) << 8
                       | static_cast<quint32>(data[i + 2]) << 16 | static_cast<quint32>(data[i + 3]) << 24);
    }
    return gids;
}

} // namespace kelvarin::cli::tiled
