// Tile numbering and the editor's initial state.

#include "core/level/editor_state.h"

#include <QtTest>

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

class TestEditorState : public QObject {
    Q_OBJECT

private slots:
    void tileIndexBothWays_data();
    void tileIndexBothWays();
    void startsAtZeroWhateverTheMemoryHeld();
};

void TestEditorState::tileIndexBothWays_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("top left") << 0 << 0 << 0;
    QTest::newRow("top right") << 12 << 0 << 12;
    QTest::newRow("second row") << 13 << 1 << 0;
    QTest::newRow("middle") << 71 << 5 << 6;
    QTest::newRow("bottom left") << 130 << 10 << 0;
    QTest::newRow("bottom right") << 142 << 10 << 12;
}

void TestEditorState::tileIndexBothWays()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    const TilePosition tile(TileRow{row}, TileColumn{column});
    QCOMPARE(tile.row(), row);
    QCOMPARE(tile.column(), column);
    QCOMPARE(TileIndex(tile), index);
    QCOMPARE(TilePosition::FromIndex(index).row(), row);
    QCOMPARE(TilePosition::FromIndex(index).column(), column);
    QVERIFY(TilePosition::FromIndex(index) == tile);
}

// The state starts at zero by itself, not because the memory it was given
// happened to hold zeros: it is made here over bytes that are all 0xA5.
void TestEditorState::startsAtZeroWhateverTheMemoryHeld()
{
    alignas(EditorState) std::array<unsigned char, sizeof(EditorState)> memory;
    memory.fill(0xA5);
    // Default-initialised (no "{}" or "()"), as a plain declaration would be.
    const EditorState* state = new (memory.data()) EditorState;

    QCOMPARE(state->LevelGrid.cells().size(), std::size_t(5577));
    for (ObjectNumber cell : state->LevelGrid.cells())
        QCOMPARE(cell, ObjectNumber(0));
    QCOMPARE(state->CurrentLevel, 0);
    QCOMPARE(state->CurrentRow, 0);
    QCOMPARE(state->CurrentColumn, 0);
    QVERIFY(state->PictureDir.empty());

    state->~EditorState();
}

QTEST_GUILESS_MAIN(TestEditorState)
#include "test_editor_state.moc"
