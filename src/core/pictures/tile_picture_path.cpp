/*
 * Turns a level and an object number into a picture file in steps that build on each other:
 * TilePictureSet chooses the set, TilePictureFileName names the file and TilePicturePath puts it
 * in the directory. When no set has the picture, the empty result passes through the later steps.
 * AllTilePictureFiles instead walks the sets and numbers without regard to levels.
 */
#include "core/pictures/tile_picture_path.h"

#include "core/pictures/level_catalogue.h"

namespace kelvarin {

std::optional<PictureSet> TilePictureSet(int level, std::uint8_t objectNumber)
{
    // COMMON's numbers win over the level's own set, in every level.
    if (PictureSetHasPicture(PictureSet::COMMON, objectNumber))
        return PictureSet::COMMON;
    // Reached only for numbers COMMON lacks, so an out-of-range level throws for these alone.
    const PictureSet own = LevelPictureSet(level);
    if (PictureSetHasPicture(own, objectNumber))
        return own;
    return std::nullopt;
}

std::string PictureFileName(PictureSet set, std::uint8_t objectNumber)
{
    std::string name(PictureSetPrefix(set));
    // The number is promoted to an int, so 30 gives the text "30" and not a character.
    name += std::to_string(objectNumber);
    name += ".bmp";
    return name;
}

std::optional<std::string> TilePictureFileName(int level, std::uint8_t objectNumber)
{
    const auto set = TilePictureSet(level, objectNumber);
    if (!set)
        return std::nullopt;
    return PictureFileName(*set, objectNumber);
}

std::optional<std::filesystem::path> TilePicturePath(const PictureDirectory& pictureDir, int level,
                                                     std::uint8_t objectNumber)
{
    const auto name = TilePictureFileName(level, objectNumber);
    if (!name)
        return std::nullopt;
    return pictureDir.FilePath(*name);
}

const std::vector<TilePictureFile>& AllTilePictureFiles()
{
    static const std::vector<TilePictureFile> files = [] {
        std::vector<TilePictureFile> all;
        for (int i = 0; i < kPictureSetCount; ++i) {
            const auto set = static_cast<PictureSet>(i);
            // An int counter, because a std::uint8_t would wrap from 255 to 0 and never end the
            // loop.
            for (int number = 0; number <= 255; ++number) {
                const auto objectNumber = static_cast<std::uint8_t>(number);
                if (PictureSetHasPicture(set, objectNumber))
                    all.push_back({set, objectNumber, PictureFileName(set, objectNumber)});
            }
        }
        return all;
    }();
    return files;
}

} // namespace kelvarin
