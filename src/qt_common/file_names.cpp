#include "qt_common/file_names.h"

#include "core/text/utf8.h"

#include <algorithm>
#include <string_view>

namespace kelvarin::qt_common {
namespace {

constexpr char16_t kFirstKeptByte = 0xDC80; // the byte 0x80 kept as it is

bool IsKeptByte(char16_t c) { return c >= kFirstKeptByte && c <= kFirstKeptByte + 0x7F; }

} // namespace

QString DecodeName(const QByteArray& name)
{
    // Most names are plain ASCII, which every encoding reads alike.
    if (std::all_of(name.cbegin(), name.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(name);
    QString decoded;
    decoded.reserve(name.size());
    const std::string_view bytes(name.constData(), static_cast<std::size_t>(name.size()));
    for (qsizetype at = 0; at < name.size();) {
        char32_t codePoint = 0;
        const int length = Utf8SequenceAt(bytes, static_cast<std::size_t>(at), codePoint);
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
