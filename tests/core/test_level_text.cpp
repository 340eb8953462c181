
// The level text form: exact output, round trips, the lenient forms it reads,
// and every fault with its line and column.

#include "core/formats/level_text/level_text_reader.h"
#include "core/formats/level_text/level_text_writer.h"
#include "support/synthetic_rom.h"

#include <doctest/doctest.h>

#include <numeric>
#include <sstream>

using namespace kelvarin;
using namespace kelvarin::text;
using Faults = std::vector<TextFaultAt>;

namespace {

// Checks the level text writer and reader against each other and against fixed texts. Grids are
// written out, in some tests edited line by line, read back, and the levels stored into a grid for
// comparison. The helpers split and join lines and build rows in the writer's layout, so a test
// can change one line and leave the rest canonical. The two table-driven tests build their texts
// in a separate function and run them through one loop.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Undoes Lines for a text that ends in a line feed: each line gets one back, the last included.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// A row of numbers as the writer writes them.
std::string Row(std::initializer_list<int> values)
{
    std::string row;
    for (int value : values) {
        // Room for seven characters and the closing zero, more than the three digits of an object
        // number need.
        char cell[8];
        std::snprintf(cell, sizeof cell, "%3d", value);
        // A cell is at least three characters wide, so the row is empty only before the first
        // cell.
        if (!row.empty())
            row += ' ';
        row += cell;
    }
    return row;
}

// The same layout as Row. The first cell takes 3 characters and each further one 4, so n numbers
// fill 4n - 1 columns; the fault columns expected below rest on this.
std::string ZeroRow(int count)
{
    std::string row;
    for (int i = 0; i < count; ++i)
        row += i == 0 ? "  0" : "   0";
    return row;
}

// Levels 0 and 1 of a grid of zeros: lines 1-12 and 14-25, a blank line 13.
std::vector<std::string> TwoLevels()
{
    // The element at index i of the result is line i + 1 of the text, which matters where tests
    // edit by index.
    const LevelGrid zeros;
    const int levels[] = {0, 1};
    return Lines(WriteLevelText(zeros, levels));
}

// Serves failure messages only. A fault prints as line:column, the number of its enum value and
// its details in brackets, so an unexpected list can be compared with the table.
std::string Describe(const Faults& faults)
{
    std::string text;
    for (const TextFaultAt& fault : faults) {
        text += std::to_string(fault.line) + ":" + std::to_string(fault.column) + " #" +
                std::to_string(static_cast<int>(fault.fault));
        for (const std::string& detail : fault.details)
            text += " [" + detail + "]";
        text += "; ";
    }
    return text;
}

// Stores into a new grid, so levels the text did not hold keep their initial zeros.
LevelGrid GridOf(const LevelTextReading& reading)
{
    LevelGrid grid;
    StoreImportedLevels(reading.levels, grid);
    return grid;
}

} // namespace

TEST_CASE("writes header rows and blank lines exactly")
{
    // In level 5 each tile holds its own index, so a swapped row or column would show in the text.
    // Level 38 is all 255, the widest value, which leaves exactly one blank between cells.
    LevelGrid grid;
    for (int tile = 0; tile < kTilesPerLevel; ++tile)
        grid(5, TilePosition::FromIndex(tile)) = static_cast<ObjectNumber>(tile);
    for (int tile = 0; tile < kTilesPerLevel; ++tile)
        grid(38, TilePosition::FromIndex(tile)) = 255;
    const int levels[] = {5, 38};
    const std::vector<std::string> lines = Lines(WriteLevelText(grid, levels));

    // A header and 11 rows for each level, with one blank line between them.
    CHECK(lines.size() == std::size_t{12 + 1 + 12});
    CHECK(lines[0] == std::string("level 5 \"Stages 1-4, Round 6\""));
    CHECK(lines[1] == std::string("  0   1   2   3   4   5   6   7   8   9  10  11  12"));
    // The last row begins at 10 * 13 = 130.
    CHECK(lines[11] == std::string("130 131 132 133 134 135 136 137 138 139 140 141 142"));
    CHECK(lines[12] == std::string());
    CHECK(lines[13] == std::string("level 38 \"Hidden battle F\""));
    CHECK(lines[24] == std::string("255 255 255 255 255 255 255 255 255 255 255 255 255"));
    // Lines drops the final line feed, so the end of the text needs a check of its own.
    CHECK(WriteLevelText(grid, levels).ends_with("255\n"));
}

TEST_CASE("all levels round trip")
{
    // Writing and reading cover all levels here, so comparing whole grids leaves no cell
    // unchecked.
    const LevelGrid grid = testing::RandomLevelGrid(11);
    std::vector<int> all(kLevelCount);
    std::iota(all.begin(), all.end(), 0);

    const LevelTextReading reading = ReadLevelText(WriteLevelText(grid, all));
    CHECK_MESSAGE(reading.ok(), Describe(reading.faults).c_str());
    CHECK(reading.levels.size() == std::size_t{kLevelCount});
    CHECK(GridOf(reading) == grid);
}

TEST_CASE("a subset in any order stores only those levels")
{
    const LevelGrid source = testing::RandomLevelGrid(12);
    // Deliberately unsorted: the writer has to keep the order it is given and the reader the order
    // of the text.
    const int chosen[] = {38, 0, 17};
    const LevelTextReading reading = ReadLevelText(WriteLevelText(source, chosen));
    CHECK_MESSAGE(reading.ok(), Describe(reading.faults).c_str());
    CHECK(reading.levels.size() == std::size_t{3});
    CHECK(reading.levels[0].level == 38);
    CHECK(reading.levels[1].level == 0);
    CHECK(reading.levels[2].level == 17);

    // A second grid with other contents as the ground. Starting from zeros or from the source
    // could hide a level that was wrongly cleared or overwritten.
    const LevelGrid before = testing::RandomLevelGrid(13);
    LevelGrid after = before;
    StoreImportedLevels(reading.levels, after);
    for (int level = 0; level < kLevelCount; ++level) {
        const bool imported = level == 38 || level == 0 || level == 17;
        for (int tile = 0; tile < kTilesPerLevel; ++tile) {
            const TilePosition position = TilePosition::FromIndex(tile);
            CHECK(after(level, position) == (imported ? source(level, position) : before(level, position)));
        }
    }
}

// A text in some accepted form. All rows hold the same two levels, so one set of checks fits them
// all.
struct LenientFormsRow {
    std::string name;
    std::string text;
};

std::vector<LenientFormsRow> LenientFormsRows()
{
    std::vector<LenientFormsRow> rows;
    std::vector<std::string> lines = TwoLevels();
    // Index 1 is row 0 of level 0. Level 1 has its header at index 13 and its rows from 14 on, so
    // index 15 is its row 1. The three marked cells, 7, 255 and 42, are the ones looked up after
    // reading.
    lines[1] = Row({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255});
    lines[15] = Row({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 42});
    const std::string canonical = Joined(lines);
    rows.push_back({"as written", canonical});

    std::string crlf;
    for (const std::string& line : lines)
        crlf += line + "\r\n";
    rows.push_back({"CRLF line ends", crlf});
    rows.push_back({"byte order mark", "\xEF\xBB\xBF" + canonical});
    // Cuts just the last line feed; the final row itself stays whole.
    rows.push_back({"no final line end", canonical.substr(0, canonical.size() - 1)});

    // Drops the name from one header and pads the other, and separates the numbers of a row by
    // tabs and uneven blanks. The count stays at 13, so only the spacing is put to the test.
    std::vector<std::string> loose = lines;
    loose[0] = "level 0";
    loose[1] = "\t7\t0 0 0 0 0 0 0 0 0 0 0    255   ";
    loose[13] = "   level   1   \"Stage 1, Round 2\"   ";
    rows.push_back({"blanks, tabs, header without name", Joined(loose)});

    std::vector<std::string> spaced = lines;
    // Has to come before the insertion below, which moves all indices up by two.
    spaced.erase(spaced.begin() + 12); // no blank line between the levels
    spaced.insert(spaced.begin(), {"", "  "});
    spaced.push_back("");
    spaced.push_back("");
    rows.push_back({"blank lines before, after, none between", Joined(spaced)});
    return rows;
}

// Reads each form and expects no faults, two levels and the same marked cells, so a form that is
// accepted but shifted by a column or row still fails.
TEST_CASE("the lenient forms the reader takes")
{
    for (const LenientFormsRow& row : LenientFormsRows()) {
        INFO(row.name);
        const auto& text = row.text;
        const LevelTextReading reading = ReadLevelText(text);
        CHECK_MESSAGE(reading.ok(), Describe(reading.faults).c_str());
        CHECK(reading.levels.size() == std::size_t{2});
        const LevelGrid grid = GridOf(reading);
        CHECK(int{grid(0, {TileRow{0}, TileColumn{0}})} == 7);
        CHECK(int{grid(0, {TileRow{0}, TileColumn{12}})} == 255);
        CHECK(int{grid(1, {TileRow{1}, TileColumn{12}})} == 42);
    }
}

// A text and the complete list of faults it must give, in order, with lines and columns counted
// from 1.
struct FaultsRow {
    std::string name;
    std::string text;
    Faults expected;
};

std::vector<FaultsRow> FaultsRows()
{
    std::vector<FaultsRow> rows;
    // Replaces lines of a fresh canonical text, numbered from 1 as in the expected faults. An
    // empty list of changes gives the canonical text itself.
    auto with = [](std::initializer_list<std::pair<int, std::string>> changes) {
        std::vector<std::string> lines = TwoLevels();
        for (const auto& [line, text] : changes)
            lines[static_cast<std::size_t>(line - 1)] = text;
        return Joined(lines);
    };
    auto without = [](int line) {
        std::vector<std::string> lines = TwoLevels();
        lines.erase(lines.begin() + (line - 1));
        return Joined(lines);
    };
    using F = TextFault;

    // The bad number is followed by a blank and 12 zeros, 13 numbers in all, so that no fault
    // about the count joins in. The column is that of the number's first character.
    rows.push_back({"value above 255", with({{2, "256" + ZeroRow(12).insert(0, " ")}}), Faults{{2, 1, F::ValueOutOfRange, {"256"}}}});
    // Too large even for 64 bits, yet it must be reported as out of range with all its digits. It
    // follows "  0 ", hence column 5.
    rows.push_back({"huge value", with({{3, "  0 99999999999999999999" + ZeroRow(11).insert(0, " ")}}), Faults{{3, 5, F::ValueOutOfRange, {"99999999999999999999"}}}});
    rows.push_back({"negative value", with({{4, "  0  -1" + ZeroRow(11).insert(0, " ")}}), Faults{{4, 6, F::ValueOutOfRange, {"-1"}}}});
    // One rule for every number: plain digits, no sign, no leading zero.
    rows.push_back({"minus zero", with({{4, "  0  -0" + ZeroRow(11).insert(0, " ")}}), Faults{{4, 6, F::ValueOutOfRange, {"-0"}}}});
    rows.push_back({"minus zeros", with({{4, "  0 -000" + ZeroRow(11).insert(0, " ")}}), Faults{{4, 5, F::ValueOutOfRange, {"-000"}}}});
    // Signs are treated differently: "-1" and "-0" are out of range, while "+1" is not a number at
    // all.
    rows.push_back({"plus sign", with({{4, "  0  +1" + ZeroRow(11).insert(0, " ")}}), Faults{{4, 6, F::NotANumber, {"+1"}}}});
    // Would be 255 and in range if the zeros were ignored; the spelling alone makes it a fault.
    rows.push_back({"object number with leading zeros", with({{4, "0000255" + ZeroRow(12).insert(0, " ")}}), Faults{{4, 1, F::NotANumber, {"0000255"}}}});
    rows.push_back({"object number 00", with({{4, " 00" + ZeroRow(12).insert(0, " ")}}), Faults{{4, 2, F::NotANumber, {"00"}}}});
    // In a header the same spelling rule leads to UnknownLevel instead of NotANumber.
    rows.push_back({"level number with a leading zero", with({{14, "level 01"}}), Faults{{14, 7, F::UnknownLevel, {"01"}}}});
    rows.push_back({"level number with leading zeros", with({{14, "level 001"}}), Faults{{14, 7, F::UnknownLevel, {"001"}}}});
    rows.push_back({"level number -0", with({{1, "level -0"}}), Faults{{1, 7, F::UnknownLevel, {"-0"}}}});
    rows.push_back({"not a number", with({{5, "  0 0x1" + ZeroRow(11).insert(0, " ")}}), Faults{{5, 5, F::NotANumber, {"0x1"}}}});
    // The detail shows "?" in place of the byte, so the fault's text stays printable.
    rows.push_back({"a byte that is no text", with({{6, "\xFF" + ZeroRow(12).insert(0, " ")}}), Faults{{6, 1, F::NotANumber, {"?"}}}});
    // 12 numbers fill 4 * 12 - 1 = 47 columns, and the fault points just behind them. The tab in
    // the next row must not move it.
    rows.push_back({"12 numbers", with({{7, ZeroRow(12)}}), Faults{{7, 48, F::TooFewNumbers, {"12"}}}});
    rows.push_back({"12 numbers and a tab", with({{7, ZeroRow(12) + "\t"}}), Faults{{7, 48, F::TooFewNumbers, {"12"}}}});
    // Points at the first number too many: 13 numbers end at column 51 and the 14th has its digit
    // at column 55.
    rows.push_back({"14 numbers", with({{8, ZeroRow(14)}}), Faults{{8, 55, F::TooManyNumbers, {"14"}}}});
    rows.push_back({"10 rows", without(12), Faults{{12, 1, F::TooFewRows, {"0", "10"}}}});
    rows.push_back({"10 rows at the end", without(25), Faults{{25, 1, F::TooFewRows, {"1", "10"}}}});
    rows.push_back({"no rows", with({{2, ""}}), Faults{{2, 1, F::TooFewRows, {"0", "0"}}, {3, 3, F::ExpectedHeader, {}}}});
    rows.push_back({"12 rows", with({{13, ZeroRow(13)}}), Faults{{13, 3, F::TooManyRows, {"0"}}}});
    rows.push_back({"unknown level 39", with({{1, "level 39 \"Battle Z\""}}), Faults{{1, 7, F::UnknownLevel, {"39"}}}});
    rows.push_back({"unknown level x", with({{14, "level x"}}), Faults{{14, 7, F::UnknownLevel, {"x"}}}});
    rows.push_back({"level twice", with({{14, "level 0 \"Stage 1, Round 1\""}}), Faults{{14, 7, F::LevelTwice, {"0", "1"}}}});
    // The details are the level, the name found and the name expected. The column is that of the
    // opening quote, as it is for a name that is never closed.
    rows.push_back({"wrong name", with({{14, "level 1 \"Stage 1, Round 1\""}}), Faults{{14, 9, F::WrongLevelName, {"1", "Stage 1, Round 1", "Stage 1, Round 2"}}}});
    rows.push_back({"name without closing quote", with({{1, "level 0 \"Stage 1, Round 1"}}), Faults{{1, 9, F::UnterminatedName, {}}}});
    rows.push_back({"text after the header", with({{1, "level 0 \"Stage 1, Round 1\" extra"}}), Faults{{1, 28, F::TextAfterHeader, {"extra"}}}});
    rows.push_back({"no level number", with({{1, "level"}}), Faults{{1, 6, F::MissingLevelNumber, {}}}});
    rows.push_back({"header in capitals", with({{1, "Level 0 \"Stage 1, Round 1\""}}), Faults{{1, 1, F::ExpectedHeader, {}}}});
    // The two levels after the stray line still read without faults, so one bad line gives one
    // fault.
    rows.push_back({"words before the first level", "hello\n" + with({}), Faults{{1, 1, F::ExpectedHeader, {}}}});
    rows.push_back({"empty text", std::string(), Faults{{1, 1, F::NoLevels, {}}}});
    rows.push_back({"blank lines only", std::string("\n  \n\t\n"), Faults{{1, 1, F::NoLevels, {}}}});
    // Reading goes on after a fault: a bad value, a bad word and a repeated level all come back,
    // in the order of the text.
    rows.push_back({"every fault of a text, in order", with({{2, "300" + ZeroRow(12).insert(0, " ")}, {5, "  0   0 abc" + ZeroRow(10).insert(0, " ")}, {14, "level 0"}}), Faults{{2, 1, F::ValueOutOfRange, {"300"}}, {5, 9, F::NotANumber, {"abc"}}, {14, 7, F::LevelTwice, {"0", "1"}}}});
    return rows;
}

TEST_CASE("every fault with its line and column")
{
    for (const FaultsRow& row : FaultsRows()) {
        INFO(row.name);
        const auto& text = row.text;
        const auto& expected = row.expected;
        const LevelTextReading reading = ReadLevelText(text);
        // Compares whole lists, so a missing, additional or misplaced fault fails the row too.
        CHECK_MESSAGE(reading.faults == expected, ("got " + Describe(reading.faults)).c_str());
    }
}

