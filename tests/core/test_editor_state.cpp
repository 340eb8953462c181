// Tile numbering and the editor's initial state.

#include "core/level/editor_state.h"

#include <QtTest>

using namespace kelvarin;

class TestEditorState : public QObject {
    Q_OBJECT

private slots:
    void tileIndexBothWays_data();
    void tileIndexBothWays();
    void startsAtZero();
};

void TestEditorState::tileIndexBothWays_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("top left") << 0 << 0 << 0;
    QTest::newRow("top right") << 12 << 0 << 12;
    QTest::newRow("second row") << 13 << 1 << 0;
    QTest::newRow("bottom left") << 130 << 10 << 0;
    QTest::newRow("bottom right") << 142 << 10 << 12;
}

void TestEditorState::tileIndexBothWays()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    QCOMPARE(TileIndex(row, column), index);
    QCOMPARE(TileRow(index), row);
    QCOMPARE(TileColumn(index), column);
}

void TestEditorState::startsAtZero()
{
    const EditorState state;
    for (ObjectNumber cell : state.LevelGrid.cells())
        QCOMPARE(cell, ObjectNumber(0));
    QCOMPARE(state.LevelGrid.cells().size(), std::size_t(5577));
    QCOMPARE(state.CurrentLevel, 0);
    QCOMPARE(state.CurrentRow, 0);
    QCOMPARE(state.CurrentColumn, 0);
    QVERIFY(state.PictureDir.empty());
}

QTEST_GUILESS_MAIN(TestEditorState)
#include "test_editor_state.moc"
