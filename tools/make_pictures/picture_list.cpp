#include "picture_list.h"

#include "core/pictures/tile_picture_path.h"

#include <map>
#include <stdexcept>

namespace kelvarin::tools {
namespace {

constexpr int kLevelCount = 39;
constexpr int kObjectNumberCount = 256;

// The set a file name belongs to, told by its prefix: the one set whose
// prefix, followed by the number and ".bmp", spells the whole name.
PictureSet SetOfFileName(const std::string& fileName, int objectNumber)
{
    for (int i = 0; i < kPictureSetCount; ++i) {
        const auto set = static_cast<PictureSet>(i);
        std::string candidate(PictureSetPrefix(set));
        candidate += std::to_string(objectNumber);
        candidate += ".bmp";
        if (candidate == fileName)
            return set;
    }
    throw std::logic_error("picture file name of no known set: " + fileName);
}

} // namespace

std::vector<TilePicture> AllTilePictures()
{
    std::map<std::string, TilePicture> byName;
    for (int level = 0; level < kLevelCount; ++level) {
        for (int number = 0; number < kObjectNumberCount; ++number) {
            auto name = TilePictureFileName(level, static_cast<std::uint8_t>(number));
            if (!name || byName.contains(*name))
                continue;
            byName.emplace(*name, TilePicture{SetOfFileName(*name, number), number, *name});
        }
    }
    std::vector<TilePicture> pictures;
    pictures.reserve(byName.size());
    for (auto& [name, picture] : byName)
        pictures.push_back(std::move(picture));
    return pictures;
}

} // namespace kelvarin::tools
