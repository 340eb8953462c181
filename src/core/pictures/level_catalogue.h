#pragma once

#include "core/level/level_grid.h"
#include "core/pictures/picture_set.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvarin {

// One entry of the level list: its display name and the integer item data
// stored with it (always the level number plus one).
struct LevelCatalogueEntry {
    std::string_view name;
    std::int32_t itemData;
};

// The game's 39 levels in list order; list position = level number.
extern const std::array<LevelCatalogueEntry, kLevelCount> LevelCatalogue;

// The level that a list entry selects: its item data minus one.
constexpr int LevelOfItemData(std::int32_t itemData) { return itemData - 1; }

// The level's own picture set (never COMMON). Level is 0 to 38.
PictureSet LevelPictureSet(int level);

} // namespace kelvarin
