/*
 * Answers which object numbers a set has pictures for, and gives the prefix its file names start
 * with. PictureSetHasPicture scans the ranges that NumbersWithPictures picks for the set, so those
 * ranges alone decide which pictures count as existing.
 */
#include "core/pictures/picture_set.h"

#include <array>
#include <initializer_list>

namespace kelvarin {
namespace {

struct NumberRange {
    int first;
    int last; // inclusive
};

using Ranges = std::initializer_list<NumberRange>;

// The object numbers each set has a picture for.
Ranges NumbersWithPictures(PictureSet set)
{
    // Static storage keeps the ranges alive after the return, since copying an initializer_list
    // does not copy its elements.
    static constexpr Ranges common{{3, 24}, {77, 84}};
    static constexpr Ranges a{{0, 2}, {25, 44}, {72, 74}, {85, 85}};
    static constexpr Ranges bAndC{{0, 2}, {25, 34}, {72, 74}, {85, 85}};
    static constexpr Ranges d{{0, 2}, {25, 39}, {72, 74}, {85, 85}};
    static constexpr Ranges e{{0, 2}, {25, 45}, {72, 74}, {85, 85}};
    static constexpr Ranges f{{0, 1}};
    static constexpr Ranges bonus{{0, 0}, {72, 74}};
    static constexpr Ranges boss{{0, 0}, {25, 71}};
    switch (set) {
    case PictureSet::COMMON: return common;
    case PictureSet::A: return a;
    case PictureSet::B:
    case PictureSet::C: return bAndC;
    case PictureSet::D: return d;
    case PictureSet::E: return e;
    case PictureSet::F: return f;
    case PictureSet::BONUS: return bonus;
    case PictureSet::BOSS: return boss;
    }
    // A value outside the enum gets no ranges and so no pictures.
    return {};
}

} // namespace

std::string_view PictureSetPrefix(PictureSet set)
{
    // Indexed by the enum's value without a bounds check, so the order must match PictureSet.
    static constexpr std::array<std::string_view, kPictureSetCount> prefixes{
        "COMMON", "A", "B", "C", "D", "E", "F", "BONUS", "BOSS"};
    return prefixes[static_cast<int>(set)];
}

bool PictureSetHasPicture(PictureSet set, std::uint8_t objectNumber)
{
    for (const NumberRange& range : NumbersWithPictures(set)) {
        if (objectNumber >= range.first && objectNumber <= range.last)
            return true;
    }
    return false;
}

} // namespace kelvarin
