/*
 * Converts Qt strings to and from filesystem paths and picture directories. Paths are wide strings
 * on Windows and bytes elsewhere; picture directories are UTF-8 on both.
 */
#include "qt_common/file_paths.h"

#include "qt_common/file_names.h"

#include <QByteArray>

namespace kelvarin::qt_common {

std::filesystem::path ToFilesystemPath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    // EncodeName restores bytes that did not decode: U+DCFF becomes the byte FF again, so the path
    // still names its file.
    return std::filesystem::path(EncodeName(path).toStdString());
#endif
}

QString FromFilesystemPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return DecodeName(QByteArray::fromStdString(path.native()));
#endif
}

PictureDirectory ToPictureDirectory(const QString& directory)
{
    return PictureDirectory(directory.toUtf8().toStdString());
}

QString FromPictureDirectory(const PictureDirectory& directory)
{
    const std::string& text = directory.Utf8Text();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace kelvarin::qt_common
