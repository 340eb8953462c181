/*
 * Keeps two tables indexed by the same level number: the names for the level list and the picture
 * set that belongs to each level. A selected entry's item data becomes that number through
 * LevelOfItemData, and LevelPictureSet then looks the number up. Only position ties a name to its
 * set, so both tables must keep the same order.
 */
#include "core/pictures/level_catalogue.h"

namespace kelvarin {

const std::array<LevelCatalogueEntry, kLevelCount> LevelCatalogue{{
    {"Stage 1, Round 1", 1},     {"Stage 1, Round 2", 2},     {"Stage 1, Round 3", 3},
    {"Stage 1, Round 4", 4},     {"Stage 1, Round 5", 5},     {"Stages 1-4, Round 6", 6},
    {"Stage 2, Round 1", 7},     {"Stage 2, Round 2", 8},     {"Stage 2, Round 3", 9},
    {"Stage 2, Round 4", 10},    {"Stage 2, Round 5", 11},    {"Stage 3, Round 1", 12},
    {"Stage 3, Round 2", 13},    {"Stage 3, Round 3", 14},    {"Stage 3, Round 4", 15},
    {"Stage 3, Round 5", 16},    {"Stage 4, Round 1", 17},    {"Stage 4, Round 2", 18},
    {"Stage 4, Round 3", 19},    {"Stage 4, Round 4", 20},    {"Stage 4, Round 5", 21},
    {"Stage 5, Round 1", 22},    {"Stage 5, Round 2", 23},    {"Stage 5, Round 3", 24},
    {"Stage 5, Round 4", 25},    {"Stage 5, Round 5", 26},    {"Stage 5, Round 6", 27},
    {"Battle A", 28},            {"Battle B", 29},            {"Battle C", 30},
    {"Battle D", 31},            {"Battle E", 32},            {"Battle F", 33},
    {"Hidden battle A", 34},     {"Hidden battle B", 35},     {"Hidden battle C", 36},
    {"Hidden battle D", 37},     {"Hidden battle E", 38},     {"Hidden battle F", 39},
}};

PictureSet LevelPictureSet(int level)
{
    using enum PictureSet;
    // Stage 5, Round 6 has item data 27, so it is level 26 and lands on BOSS. A missing entry
    // would still compile and leave COMMON at the end.
    static constexpr std::array<PictureSet, kLevelCount> ownSets{
        A, A, A, A, BONUS, F,        // stage 1, rounds 1-5; stages 1-4, round 6
        B, B, B, B, BONUS,           // stage 2
        C, C, C, C, BONUS,           // stage 3
        D, D, D, D, BONUS,           // stage 4
        E, E, E, E, BONUS, BOSS,     // stage 5, rounds 1-6
        A, B, C, D, E, F,            // battles A-F
        A, B, C, D, E, F,            // hidden battles A-F
    };
    // A level outside 0 to 38 throws std::out_of_range; a negative one becomes a huge index and
    // throws too.
    return ownSets.at(static_cast<std::size_t>(level));
}

} // namespace kelvarin
