#include "qt_common/file_names.h"

#include <algorithm>

namespace kelvarin::qt_common {
namespace {

constexpr char16_t kFirstKeptByte = 0xDC80; // the byte 0x80 kept as it is

bool IsKeptByte(char16_t c) { return c >= kFirstKeptByte && c <= kFirstKeptByte + 0x7F; }

// The length of the valid UTF-8 sequence at `at` (0 when there is none), and
// its code point.
int Utf8Sequence(const QByteArray& bytes, qsizetype at, char32_t& codePoint)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString DecodeName(const QByteArray& name)
{
    // Most names are plain ASCII, which every encoding reads alike.
    if (std::all_of(name.cbegin(), name.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(name);
    QString decoded;
    decoded.reserve(name.size());
    for (qsizetype at = 0; at < name.size();) {
        char32_t codePoint = 0;
        const int length = Utf8Sequence(name, at, codePoint);
        if (length == 0) {
            decoded += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(name[at])));
            ++at;
        } else {
            // Appended as UTF-16 units in place: names are converted for
            // every picture drawn, so no string is made per character.
            if (QChar::requiresSurrogates(codePoint)) {
                decoded += QChar(QChar::highSurrogate(codePoint));
                decoded += QChar(QChar::lowSurrogate(codePoint));
            } else {
                decoded += QChar(static_cast<char16_t>(codePoint));
            }
            at += length;
        }
    }
    return decoded;
}

QByteArray EncodeName(const QString& name)
{
    QByteArray encoded;
    QString run; // characters that encode as themselves
    const auto flush = [&] {
        encoded += run.toUtf8();
        run.clear();
    };
    for (const QChar c : name) {
        if (IsKeptByte(c.unicode())) {
            flush();
            encoded += static_cast<char>(c.unicode() - 0xDC00);
        } else {
            run += c;
        }
    }
    flush();
    return encoded;
}

QString ShownName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown) {
        if (IsKeptByte(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace kelvarin::qt_common
