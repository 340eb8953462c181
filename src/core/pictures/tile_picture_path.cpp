#include "core/pictures/tile_picture_path.h"

#include "core/pictures/level_catalogue.h"
#include "core/pictures/picture_set.h"

namespace kelvarin {
namespace {

// COMMON's numbers win over the level's own set, in every level.
std::optional<PictureSet> SetForTile(int level, std::uint8_t objectNumber)
{
    if (PictureSetHasPicture(PictureSet::COMMON, objectNumber))
        return PictureSet::COMMON;
    const PictureSet own = LevelPictureSet(level);
    if (PictureSetHasPicture(own, objectNumber))
        return own;
    return std::nullopt;
}

} // namespace

std::optional<std::string> TilePictureFileName(int level, std::uint8_t objectNumber)
{
    const auto set = SetForTile(level, objectNumber);
    if (!set)
        return std::nullopt;
    std::string name(PictureSetPrefix(*set));
    name += std::to_string(objectNumber);
    name += ".bmp";
    return name;
}

std::optional<std::string> TilePicturePath(const std::string& pictureDir, int level, std::uint8_t objectNumber)
{
    auto name = TilePictureFileName(level, objectNumber);
    if (!name)
        return std::nullopt;
    return PictureDirFile(pictureDir, *name);
}

std::string PictureDirFile(const std::string& pictureDir, const std::string& fileName)
{
    std::string path;
    path.reserve(pictureDir.size() + 1 + fileName.size());
    path += pictureDir;
    path += kPathSeparator;
    path += fileName;
    return path;
}

} // namespace kelvarin
