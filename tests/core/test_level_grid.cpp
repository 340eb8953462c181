// Tile numbering and the editor's initial state.

#include "core/level/editor_state.h"
#include "core/level/level_grid.h"

#include <doctest/doctest.h>

#include <array>
#include <new>
#include <type_traits>

using namespace kelvarin;

// A row cannot be given where a column belongs, nor a bare number for either.
static_assert(std::is_constructible_v<TilePosition, TileRow, TileColumn>);
static_assert(!std::is_constructible_v<TilePosition, TileColumn, TileRow>);
static_assert(!std::is_constructible_v<TilePosition, int, int>);
static_assert(!std::is_convertible_v<int, TileRow> && !std::is_convertible_v<int, TileColumn>);
static_assert(!std::is_invocable_v<decltype(TileIndex), int, int>);
static_assert(!std::is_invocable_v<LevelGrid&, int, int, int>);

TEST_CASE("the tile index and the tile position, both ways")
{
    struct Row {
        const char* name;
        int index, row, column;
    };
    const Row rows[] = {
        {"top left", 0, 0, 0},         {"top right", 12, 0, 12},     {"second row", 13, 1, 0},
        {"middle", 71, 5, 6},          {"bottom left", 130, 10, 0},  {"bottom right", 142, 10, 12},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const TilePosition tile(TileRow{r.row}, TileColumn{r.column});
        CHECK(tile.row() == r.row);
        CHECK(tile.column() == r.column);
        CHECK(TileIndex(tile) == r.index);
        CHECK(TilePosition::FromIndex(r.index).row() == r.row);
        CHECK(TilePosition::FromIndex(r.index).column() == r.column);
        CHECK(TilePosition::FromIndex(r.index) == tile);
    }
}

// The state starts at zero by itself, not because the memory it was given
// happened to hold zeros: it is made here over bytes that are all 0xA5.
TEST_CASE("the editor state starts at zero whatever the memory held")
{
    alignas(EditorState) std::array<unsigned char, sizeof(EditorState)> memory;
    memory.fill(0xA5);
    // Default-initialised (no "{}" or "()"), as a plain declaration would be.
    const EditorState* state = new (memory.data()) EditorState;

    CHECK(state->Levels.cells().size() == std::size_t(5577));
    int nonZero = 0;
    for (ObjectNumber cell : state->Levels.cells())
        nonZero += cell != 0;
    CHECK(nonZero == 0);
    CHECK(state->CurrentLevel == 0);
    CHECK(state->CurrentRow == 0);
    CHECK(state->CurrentColumn == 0);
    CHECK(state->PictureDir.empty());

    state->~EditorState();
}
