/*
 * Converts paths between QString and the standard library's types.
 */
#include "ui/toolkit/file_paths.h"

#include <QFile>

namespace kelvarin::toolkit {

std::filesystem::path ToFilesystemPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    // encodeName gives the path's bytes in the encoding Qt uses for file names here.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString FromUtf8Path(const std::string& path) { return QString::fromUtf8(path.data(), qsizetype(path.size())); }

std::string ToUtf8Path(const QString& path) { return path.toUtf8().toStdString(); }

} // namespace kelvarin::toolkit
