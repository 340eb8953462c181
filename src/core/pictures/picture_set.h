#pragma once

#include <cstdint>
#include <string_view>

namespace kelvarin {

// A family of tile pictures, named by the prefix of its files. COMMON serves
// every level; every level has one of the other eight as its own set.
enum class PictureSet { COMMON, A, B, C, D, E, F, BONUS, BOSS };

inline constexpr int kPictureSetCount = 9;

// The side of a tile picture in pixels: a picture fills one square map cell.
inline constexpr int kTilePixels = 16;

// The file-name prefix of a set: "COMMON", "A", … "BOSS".
std::string_view PictureSetPrefix(PictureSet set);

// Whether the set has a picture for this object number.
bool PictureSetHasPicture(PictureSet set, std::uint8_t objectNumber);

} // namespace kelvarin
