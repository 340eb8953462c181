#pragma once

#include "core/pictures/picture_directory.h"

#include <QString>

#include <filesystem>

namespace kelvarin::qt_common {

// A path as Qt gives it (a file dialog, the command line, the working
// directory), in the form the file functions take.
std::filesystem::path ToFilesystemPath(const QString& path);

// A path of the file functions as Qt takes it: the inverse of ToFilesystemPath.
QString FromFilesystemPath(const std::filesystem::path& path);

// A directory that Qt names, as the picture directory.
PictureDirectory ToPictureDirectory(const QString& directory);

// The picture directory's name as Qt shows it: the inverse of ToPictureDirectory.
QString FromPictureDirectory(const PictureDirectory& directory);

} // namespace kelvarin::qt_common
