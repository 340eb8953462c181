#pragma once

// Where the commands that run on Qt (reading Tiled's maps, drawing pictures)
// meet the rest of the tool, which speaks UTF-8 strings and the core's bytes
// (std::uint8_t). File arguments go to and from Qt's names through the paths
// of the file functions (file_arguments.h, qt_common/file_paths.h).

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kelvarin::cli {

inline std::string StdText(const QString& text) { return text.toUtf8().toStdString(); }

inline std::span<const std::uint8_t> AsBytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

inline QByteArray ToByteArray(std::span<const std::uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace kelvarin::cli
