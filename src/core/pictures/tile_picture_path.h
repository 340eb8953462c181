#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvarin {

// The separator put between the picture directory and a file name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The picture file name for a tile, e.g. "BOSS30.bmp", or nothing when the
// tile shows no picture in that level. Level is 0 to 38.
std::optional<std::string> TilePictureFileName(int level, std::uint8_t objectNumber);

// The picture directory joined, unchanged, with one separator and the file
// name. Never touches the disk: whether the file exists is the loader's concern.
std::optional<std::string> TilePicturePath(const std::string& pictureDir, int level, std::uint8_t objectNumber);

// A file in the picture directory, joined the same way (used for the logo too).
std::string PictureDirFile(const std::string& pictureDir, const std::string& fileName);

} // namespace kelvarin
