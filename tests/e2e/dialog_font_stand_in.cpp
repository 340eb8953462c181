/*
 * Turns a Windows bitmap font file into a TrueType font held in memory. FontResources cuts the
 * font resources out of the file, ReadStrike decodes each into a grid of pixels, and the entry
 * point keeps a strike of the wanted point size. OutlineOf then turns characters into rectangles,
 * and the Writer class builds the big-endian tables, which are joined behind a directory. Glyph
 * numbers tie the tables together: glyph 0 is the missing glyph and the rest follow ascending
 * character codes, so the character map, metrics and glyph offsets must keep that same order. The
 * whole-file checksum comes last because it covers every other byte.
 */
#include "dialog_font_stand_in.h"

#include <QList>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int kStandInPoints = 8;
// TrueType units per pixel of the strike.
constexpr int kUnit = 100;

// One strike of a bitmap font: its cell and each character's pixels.
struct Strike {
    int points = 0;
    int height = 0;
    int ascent = 0;
    int internalLeading = 0;
    struct Character {
        int width = 0;
        QList<QList<bool>> rows; // rows[y][x], y = 0 at the top of the cell
    };
    QMap<int, Character> characters; // by code in the font's ANSI character set
};

// Reads past the end give 0 instead of failing, so in a truncated file the resource walk sees type
// 0 and ends.
std::uint16_t U16(const QByteArray& data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromLittleEndian<std::uint16_t>(data.constData() + at) : 0;
}

std::uint32_t U32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromLittleEndian<std::uint32_t>(data.constData() + at) : 0;
}

// The FONT resources of a .fon file: a New Executable whose resource table
// lists them (type 0x8008).
QList<QByteArray> FontResources(const QByteArray& fon)
{
    QList<QByteArray> fonts;
    // The offset at 0x3c leads to the New Executable header. An offset past the end makes mid()
    // return an empty array, so the signature test fails and the list stays empty.
    const qsizetype ne = U32(fon, 0x3c);
    if (fon.mid(ne, 2) != "NE")
        return fonts;
    // The resource table's offset counts from the New Executable header, not from the start of the
    // file. The table opens with a shift that scales the offsets and lengths in it: with a shift
    // of 4, a stored offset of 0x20 means byte 0x200.
    qsizetype at = ne + U16(fon, ne + 0x24);
    const int shift = U16(fon, at);
    at += 2;
    while (at + 8 <= fon.size()) {
        const std::uint16_t type = U16(fon, at);
        const std::uint16_t count = U16(fon, at + 2);
        at += 8;
        if (type == 0)
            break;
        // Entries of other types are stepped over too, 12 bytes each, because the next type's
        // 8-byte header begins right after them.
        for (int i = 0; i < count; ++i, at += 12) {
            if (type == 0x8008)
                fonts.append(fon.mid(qsizetype(U16(fon, at)) << shift, qsizetype(U16(fon, at + 2)) << shift));
        }
    }
    return fonts;
}

// A FONT resource (versions 2 and 3 of the format) read as a strike.
std::optional<Strike> ReadStrike(const QByteArray& font)
{
    const std::uint16_t version = U16(font, 0);
    // This size check also covers the direct indexing of bytes 0x5f and 0x60 below, which does not
    // go through the bounds-checked readers.
    if (font.size() < 0x76 || (version != 0x200 && version != 0x300))
        return std::nullopt;
    Strike strike;
    strike.points = U16(font, 0x44);
    strike.ascent = U16(font, 0x4a);
    strike.internalLeading = U16(font, 0x4c);
    strike.height = U16(font, 0x58);
    const int first = static_cast<unsigned char>(font[0x5f]);
    const int last = static_cast<unsigned char>(font[0x60]);
    // Version 2 has a 0x76-byte header and 4-byte entries (16-bit width, 16-bit offset); version 3
    // has a 0x94-byte header and 6-byte entries, with a 32-bit offset. In version 2 with a first
    // code of 32, the entry for code 65 is at 118 + 33 * 4 = 250.
    const qsizetype table = version == 0x200 ? 0x76 : 0x94;
    const int entry = version == 0x200 ? 4 : 6;
    for (int code = first; code <= last; ++code) {
        const qsizetype at = table + qsizetype(code - first) * entry;
        Strike::Character character;
        character.width = U16(font, at);
        const qsizetype bits = version == 0x200 ? U16(font, at + 2) : U32(font, at + 2);
        // Column-major in bytes: each byte column holds eight pixels across,
        // for every row of the cell.
        for (int y = 0; y < strike.height; ++y) {
            QList<bool> row;
            for (int x = 0; x < character.width; ++x) {
                // In a cell 13 rows high, the pixel x = 9, y = 2 is in byte bits + 1 * 13 + 2,
                // under the mask 0x80 >> 1 = 0x40. One pixel outside the resource rejects the
                // whole strike.
                const qsizetype byte = bits + qsizetype(x / 8) * strike.height + y;
                if (byte >= font.size())
                    return std::nullopt;
                row.append((static_cast<unsigned char>(font[byte]) & (0x80 >> (x % 8))) != 0);
            }
            character.rows.append(row);
        }
        strike.characters.insert(code, character);
    }
    return strike;
}

// Big-endian writing, as TrueType stores everything.
class Writer {
public:
    Writer& u8(unsigned value) { data_.append(char(value)); return *this; }
    // Only the low 16 bits are kept, as u8 drops the higher ones. Negative values therefore come
    // out in two's complement through i16: -300 is written as 0xFED4.
    Writer& u16(unsigned value) { return u8(value >> 8).u8(value & 0xff); }
    Writer& i16(int value) { return u16(static_cast<std::uint16_t>(value)); }
    Writer& u32(std::uint32_t value) { return u16(value >> 16).u16(value & 0xffff); }
    Writer& tag(const char* name) { data_.append(name, 4); return *this; }
    Writer& bytes(const QByteArray& more) { data_.append(more); return *this; }
    Writer& padTo4() { while (data_.size() % 4) u8(0); return *this; }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

// The TrueType checksum: the sum of the big-endian 32-bit words, wrapping at 32 bits. The zero
// padding is added to a copy, so the caller's table keeps its true length.
std::uint32_t TableChecksum(const QByteArray& table)
{
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    std::uint32_t sum = 0;
    for (qsizetype at = 0; at < padded.size(); at += 4)
        sum += qFromBigEndian<std::uint32_t>(padded.constData() + at);
    return sum;
}

struct Glyph {
    int advance = 0; // in units
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int points = 0, contours = 0;
    QByteArray outline; // the glyf entry; empty for a blank glyph
};

// A character's pixels as TrueType contours: each run of lit pixels in a row
// is a clockwise rectangle, its corners on the pixel grid.
Glyph OutlineOf(const Strike::Character& character, int ascent)
{
    Glyph glyph;
    glyph.advance = character.width * kUnit;
    struct Box { int x0, x1, yBottom, yTop; };
    QList<Box> boxes;
    for (int y = 0; y < character.rows.size(); ++y) {
        const QList<bool>& row = character.rows[y];
        for (int x = 0; x < row.size();) {
            if (!row[x]) { ++x; continue; }
            int end = x;
            while (end < row.size() && row[end])
                ++end;
            // TrueType's y axis points up from the baseline, while rows count down from the top of
            // the cell. With an ascent of 11, pixels 2 to 4 of row 0 give x from 200 to 500 and y
            // from 1000 to 1100; the row numbered 11 is the first below the baseline.
            boxes.append({x * kUnit, end * kUnit, (ascent - y - 1) * kUnit, (ascent - y) * kUnit});
            x = end;
        }
    }
    // A character without lit pixels, such as a space, keeps its advance but has no outline.
    if (boxes.isEmpty())
        return glyph;
    glyph.xMin = glyph.yMin = INT32_MAX;
    glyph.xMax = glyph.yMax = INT32_MIN;
    for (const Box& box : boxes) {
        glyph.xMin = std::min(glyph.xMin, box.x0);
        glyph.xMax = std::max(glyph.xMax, box.x1);
        glyph.yMin = std::min(glyph.yMin, box.yBottom);
        glyph.yMax = std::max(glyph.yMax, box.yTop);
    }
    glyph.contours = int(boxes.size());
    glyph.points = 4 * glyph.contours;
    Writer w;
    w.i16(glyph.contours).i16(glyph.xMin).i16(glyph.yMin).i16(glyph.xMax).i16(glyph.yMax);
    // Each contour is closed by the index of its last point: 3, 7, 11 and so on.
    for (int i = 0; i < glyph.contours; ++i)
        w.u16(4 * i + 3);
    w.u16(0); // no instructions
    for (int i = 0; i < glyph.points; ++i)
        w.u8(0x01); // on the curve; coordinates as 16-bit differences
    // All x differences come before all y differences, and each counts from the previous point
    // even across contours, so `last` is reset only between the two passes. The corner orders of
    // the two loops must match to keep the rectangles clockwise. A lone box from (200, 1000) to
    // (500, 1100) gives x 200, 0, 300, 0 and y 1000, 100, 0, -100.
    int last = 0;
    for (const Box& box : boxes) {
        for (int x : {box.x0, box.x0, box.x1, box.x1}) {
            w.i16(x - last);
            last = x;
        }
    }
    last = 0;
    for (const Box& box : boxes) {
        for (int y : {box.yBottom, box.yTop, box.yTop, box.yBottom}) {
            w.i16(y - last);
            last = y;
        }
    }
    glyph.outline = w.padTo4().data();
    return glyph;
}

// The map iterates in ascending name number, the order the records must have. Each record notes
// the string's offset before the string is appended; with six names the strings begin at 6 + 12 *
// 6 = 78.
QByteArray NameTable(const QMap<int, QString>& names)
{
    Writer records;
    QByteArray strings;
    for (auto it = names.begin(); it != names.end(); ++it) {
        QByteArray utf16;
        for (QChar c : it.value())
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        records.u16(3).u16(1).u16(0x409).u16(it.key()).u16(utf16.size()).u16(strings.size());
        strings.append(utf16);
    }
    Writer table;
    table.u16(0).u16(names.size()).u16(6 + 12 * names.size()).bytes(records.data()).bytes(strings);
    return table.data();
}

// A format 4 character map of codes that each map to the glyph after the
// one before: one segment per run of consecutive codes.
QByteArray CharacterMap(const QList<int>& codes)
{
    struct Segment { int start, end, firstGlyph; };
    QList<Segment> segments;
    for (int i = 0; i < codes.size(); ++i) {
        if (!segments.isEmpty() && segments.last().end + 1 == codes[i])
            segments.last().end = codes[i];
        else
            segments.append({codes[i], codes[i], i + 1});
    }
    // Format 4 requires a last segment ending at 0xffff. Its delta of 1, written below, wraps that
    // code round to glyph 0.
    segments.append({0xffff, 0xffff, 0});
    const int count = int(segments.size());
    int searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= 2 * count) {
        searchRange *= 2;
        ++entrySelector;
    }
    Writer sub;
    sub.u16(4).u16(16 + 8 * count).u16(0).u16(2 * count).u16(searchRange).u16(entrySelector)
        .u16(2 * count - searchRange);
    for (const Segment& s : segments)
        sub.u16(s.end);
    sub.u16(0);
    for (const Segment& s : segments)
        sub.u16(s.start);
    // A reader adds this delta to the code modulo 65536. For a segment starting at code 32 with
    // glyph 1 the delta is -31, so code 65 gives glyph 34.
    for (const Segment& s : segments)
        sub.u16(s.start == 0xffff ? 1 : static_cast<std::uint16_t>(s.firstGlyph - s.start));
    // Zero range offsets tell the reader to use the deltas alone, with no glyph array.
    for (int i = 0; i < count; ++i)
        sub.u16(0);
    Writer table;
    table.u16(0).u16(1).u16(3).u16(1).u32(12).bytes(sub.data());
    return table.data();
}

} // namespace

QByteArray DialogFontStandIn(const QByteArray& fon, QString& failure)
{
    std::optional<Strike> strike;
    // If several strikes have the wanted size, the last one wins; resources that cannot be read
    // are passed over.
    for (const QByteArray& font : FontResources(fon)) {
        std::optional<Strike> read = ReadStrike(font);
        if (read && read->points == kStandInPoints)
            strike = read;
    }
    if (!strike) {
        failure = QStringLiteral("no %1-point strike in the bitmap font").arg(kStandInPoints);
        return {};
    }
    // The em leaves out the internal leading: a cell of 13 rows with 2 of leading gives 11 pixels,
    // or 1100 units.
    const int emPixels = strike->height - strike->internalLeading;
    const int ascent = strike->ascent;
    const int descent = strike->height - strike->ascent;

    // The printable characters of the ANSI set that are the same code in
    // Unicode; glyph 0 is the blank missing glyph.
    QList<int> codes;
    // From here on, codes and glyphs grow together, offset by the one missing glyph, as
    // CharacterMap expects.
    QList<Glyph> glyphs{Glyph{}};
    glyphs[0].advance = strike->characters.value('?').width * kUnit;
    for (auto it = strike->characters.begin(); it != strike->characters.end(); ++it) {
        // Codes 0x80 to 0x9f are left out because Windows puts other characters there than Unicode
        // does, such as the euro sign at 0x80.
        if ((it.key() >= 0x20 && it.key() < 0x7f) || it.key() >= 0xa0) {
            codes.append(it.key());
            glyphs.append(OutlineOf(it.value(), ascent));
        }
    }

    Writer glyf, loca, hmtx;
    int maxPoints = 0, maxContours = 0, maxAdvance = 0, widthSum = 0, widthCount = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (const Glyph& glyph : glyphs) {
        // The offset is taken before the outline is appended. A blank glyph adds no bytes, so its
        // offset equals the next one, which is how TrueType marks an empty glyph.
        loca.u32(glyf.data().size());
        glyf.bytes(glyph.outline);
        hmtx.u16(glyph.advance).i16(glyph.xMin);
        maxPoints = std::max(maxPoints, glyph.points);
        maxContours = std::max(maxContours, glyph.contours);
        maxAdvance = std::max(maxAdvance, glyph.advance);
        if (glyph.advance > 0) {
            widthSum += glyph.advance;
            ++widthCount;
        }
        if (!glyph.outline.isEmpty()) {
            xMin = std::min(xMin, glyph.xMin);
            yMin = std::min(yMin, glyph.yMin);
            xMax = std::max(xMax, glyph.xMax);
            yMax = std::max(yMax, glyph.yMax);
        }
    }
    // One extra offset closes the table, since a glyph's length is the difference between two
    // neighbouring offsets.
    loca.u32(glyf.data().size());
    const int numGlyphs = int(glyphs.size());

    Writer head;
    // The third value, the checksum adjustment at byte 8, stays 0 until the whole font is summed.
    // The 1 near the end declares 32-bit glyph offsets and must agree with how loca is written.
    head.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0x000B).u16(emPixels * kUnit)
        .u32(0).u32(0).u32(0).u32(0).i16(xMin).i16(yMin).i16(xMax).i16(yMax).u16(0).u16(8).i16(2).i16(1).i16(0);
    Writer hhea;
    // The last value promises a full advance and bearing pair in hmtx for every glyph, as the loop
    // above writes.
    hhea.u32(0x00010000).i16(ascent * kUnit).i16(-descent * kUnit).i16(0).u16(maxAdvance).i16(0).i16(0)
        .i16(xMax).i16(1).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).u16(numGlyphs);
    Writer maxp;
    maxp.u32(0x00010000).u16(numGlyphs).u16(maxPoints).u16(maxContours).u16(0).u16(0).u16(2);
    for (int i = 0; i < 8; ++i)
        maxp.u16(0);
    Writer os2;
    os2.u16(4).i16(widthCount ? widthSum / widthCount : 0).u16(400).u16(5).u16(0);
    for (int i = 0; i < 10; ++i)
        os2.i16(0);
    os2.i16(0);
    for (int i = 0; i < 10; ++i)
        os2.u8(0);
    // Basic Latin and Latin-1 in Unicode; the Windows Latin 1 code page.
    os2.u32(0x3).u32(0).u32(0).u32(0).tag("WINE").u16(0x0040).u16(codes.first()).u16(codes.last())
        .i16(ascent * kUnit).i16(-descent * kUnit).i16(0).u16(ascent * kUnit).u16(descent * kUnit)
        .u32(0x1).u32(0).i16(0).i16(0).u16(0).u16(0x20).u16(1);
    Writer post;
    // Version 3 of this table carries no glyph names.
    post.u32(0x00030000).u32(0).i16(-descent * kUnit / 2).i16(kUnit).u32(0).u32(0).u32(0).u32(0).u32(0);

    const QString family = QStringLiteral("Microsoft Sans Serif");
    const QMap<int, QString> names{
        {1, family},
        {2, QStringLiteral("Regular")},
        {3, family + QStringLiteral(" stand-in made from Wine's MS Sans Serif")},
        {4, family},
        {5, QStringLiteral("Version 1.0")},
        {6, QStringLiteral("MicrosoftSansSerif")},
    };

    // The directory must be sorted by tag in byte order, which puts the capitals of OS/2 first.
    const QList<QPair<const char*, QByteArray>> tables{
        {"OS/2", os2.data()},  {"cmap", CharacterMap(codes)}, {"glyf", glyf.data()}, {"head", head.data()},
        {"hhea", hhea.data()}, {"hmtx", hmtx.data()},         {"loca", loca.data()}, {"maxp", maxp.data()},
        {"name", NameTable(names)}, {"post", post.data()},
    };
    const int count = int(tables.size());
    int searchRange = 1, entrySelector = 0;
    // Ten tables give a search range of 8 and a selector of 3, written as 128 and 3, with 160 -
    // 128 = 32 left over.
    while (searchRange * 2 <= count) {
        searchRange *= 2;
        ++entrySelector;
    }
    Writer font;
    font.u32(0x00010000).u16(count).u16(searchRange * 16).u16(entrySelector).u16(count * 16 - searchRange * 16);
    std::uint32_t offset = 12 + 16 * count;
    qsizetype headOffset = 0;
    for (const auto& [tag, table] : tables) {
        if (QByteArray(tag) == "head")
            headOffset = offset;
        font.tag(tag).u32(TableChecksum(table)).u32(offset).u32(table.size());
        // The directory records the unpadded length, but the next offset is rounded up to a
        // multiple of 4. This must match the padTo4 after each table below; it does because the
        // header and directory, 12 + 160 = 172 bytes, already end on such a multiple.
        offset += (table.size() + 3) / 4 * 4;
    }
    for (const auto& table : tables)
        font.bytes(table.second).padTo4();
    QByteArray whole = font.data();
    // The sum is taken while the adjustment is still 0, and the result is written in place, so
    // that the finished file sums to 0xB1B0AFBA. The directory's checksum for head likewise stays
    // the one computed with a zero there.
    qToBigEndian<std::uint32_t>(0xB1B0AFBA - TableChecksum(whole), whole.data() + headOffset + 8);
    return whole;
}
