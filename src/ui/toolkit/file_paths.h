#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace kelvarin::toolkit {

// A path as Qt gives it, in the form the file functions take.
std::filesystem::path ToFilesystemPath(const QString& path);

// A UTF-8 path (the picture directory and the names joined to it) for Qt.
QString FromUtf8Path(const std::string& path);

// The UTF-8 form of a path Qt gives, as the picture directory is kept.
std::string ToUtf8Path(const QString& path);

} // namespace kelvarin::toolkit
