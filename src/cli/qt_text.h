#pragma once

// Where the commands that run on Qt (reading Tiled's maps, drawing pictures)
// meet the rest of the tool, which speaks UTF-8 strings, file arguments as
// the system gave them, and the core's bytes (std::uint8_t).

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kelvarin::cli {

inline QString QtText(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string StdText(const QString& text) { return text.toUtf8().toStdString(); }

// A file argument as Qt names the file, and back (see qt_common/file_names.h).
QString QtFileName(const std::string& argument);
std::string FileArgument(const QString& name);

inline std::span<const std::uint8_t> AsBytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray ToByteArray(std::span<const std::uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace kelvarin::cli
