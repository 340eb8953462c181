// Writes the two images that bench/cli_vs_patcher.sh patches between: a
// synthetic ROM image (random bytes, the game's title, random levels) and a
// copy in which a few levels were edited as a user edits them, every other
// byte the same.
//   bench_patch_images ORIGINAL EDITED

#include "support/synthetic_rom.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    using namespace kelvarin;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ORIGINAL EDITED\n", argv[0]);
        return 2;
    }
    try {
        const LevelGrid original = testing::RandomLevelGrid(1);
        LevelGrid edited = original;
        // Three levels edited: a row redrawn, a column cleared, one cell changed.
        for (int column = 0; column < kColumnCount; ++column)
            edited(0, TilePosition(TileRow{5}, TileColumn{column})) = 0x21;
        for (int row = 0; row < kRowCount; ++row)
            edited(17, TilePosition(TileRow{row}, TileColumn{6})) = 0;
        edited(38, TilePosition(TileRow{10}, TileColumn{12})) ^= 0x0F;
        testing::WriteFileBytes(argv[1], testing::MakeSyntheticRom(original, 7));
        testing::WriteFileBytes(argv[2], testing::MakeSyntheticRom(edited, 7));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
