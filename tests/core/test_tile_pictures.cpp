// Level catalogue, picture sets and the tile picture rule.

#include "core/pictures/level_catalogue.h"
#include "core/pictures/tile_picture_path.h"

#include "support/temp_dir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

using namespace kelvarin;
using kelvarin::testing::Utf8Text;

namespace {

// The rule written out independently of the program: which set's picture a
// tile shows, by object number and by the level's own set ("" for none).
std::string ExpectedSet(int n, const std::string& own)
{
    auto in = [&](std::initializer_list<const char*> sets) {
        for (const char* s : sets) {
            if (own == s)
                return true;
        }
        return false;
    };
    // Tested before the level's own set is looked at, so these numbers give COMMON in every level,
    // bonus and boss levels included.
    if ((n >= 3 && n <= 24) || (n >= 77 && n <= 84))
        return "COMMON";
    if (n == 0)
        return own;
    if (n == 1)
        return in({"A", "B", "C", "D", "E", "F"}) ? own : "";
    // BONUS is kept out of 72 to 74 here so that it falls through to the next test, which only
    // BONUS can reach. Object 73 thus gives "A" for own set A, "" for F and "BONUS" for BONUS.
    if (n == 2 || n == 85 || (n >= 72 && n <= 74 && own != "BONUS"))
        return in({"A", "B", "C", "D", "E"}) ? own : "";
    if (n >= 72 && n <= 74)
        return own; // BONUS
    // From here to 71 the sets that have a picture grow fewer as the number rises: 30 has one in
    // six sets, 45 only in E and BOSS, 46 only in BOSS.
    if (n >= 25 && n <= 34)
        return in({"A", "B", "C", "D", "E", "BOSS"}) ? own : "";
    if (n >= 35 && n <= 39)
        return in({"A", "D", "E", "BOSS"}) ? own : "";
    if (n >= 40 && n <= 44)
        return in({"A", "E", "BOSS"}) ? own : "";
    if (n == 45)
        return in({"E", "BOSS"}) ? own : "";
    if (n >= 46 && n <= 71)
        return own == "BOSS" ? own : "";
    // Within a byte's range, 75, 76 and 86 to 255 end here: they have no picture in any level.
    return "";
}

// Each level's own set, as the level list groups them.
const char* const kOwnSets[39] = {
    "A", "A", "A", "A", "BONUS", "F",                  // 0-5
    "B", "B", "B", "B", "BONUS",                       // 6-10
    "C", "C", "C", "C", "BONUS",                       // 11-15
    "D", "D", "D", "D", "BONUS",                       // 16-20
    "E", "E", "E", "E", "BONUS", "BOSS",               // 21-26
    "A", "B", "C", "D", "E", "F",                      // 27-32 battles
    "A", "B", "C", "D", "E", "F",                      // 33-38 hidden battles
};

// Built set by set, without calling ExpectedSet, so the two tables check each other. The ranges
// add up to 30 names for COMMON, 27 for A, 17 for B, 17 for C, 22 for D, 28 for E, 2 for F, 4 for
// BONUS and 48 for BOSS: 195 in all.
std::set<std::string> ExpectedFileNames()
{
    std::set<std::string> names;
    // Both ends are included, so a range from 85 to 85 adds one name.
    auto range = [&](const char* prefix, int first, int last) {
        for (int n = first; n <= last; ++n)
            names.insert(prefix + std::to_string(n) + ".bmp");
    };
    range("COMMON", 3, 24); range("COMMON", 77, 84);
    for (const char* set : {"A", "B", "C", "D", "E"}) {
        range(set, 0, 2); range(set, 72, 74); range(set, 85, 85);
    }
    range("A", 25, 44); range("B", 25, 34); range("C", 25, 34); range("D", 25, 39); range("E", 25, 45);
    range("F", 0, 1);
    range("BONUS", 0, 0); range("BONUS", 72, 74);
    range("BOSS", 0, 0); range("BOSS", 25, 71);
    return names;
}

} // namespace

TEST_CASE("the level catalogue: names, item data and each level's own set")
{
    const char* const names[39] = {
        "Stage 1, Round 1", "Stage 1, Round 2", "Stage 1, Round 3", "Stage 1, Round 4", "Stage 1, Round 5",
        "Stages 1-4, Round 6", "Stage 2, Round 1", "Stage 2, Round 2", "Stage 2, Round 3", "Stage 2, Round 4",
        "Stage 2, Round 5", "Stage 3, Round 1", "Stage 3, Round 2", "Stage 3, Round 3", "Stage 3, Round 4",
        "Stage 3, Round 5", "Stage 4, Round 1", "Stage 4, Round 2", "Stage 4, Round 3", "Stage 4, Round 4",
        "Stage 4, Round 5", "Stage 5, Round 1", "Stage 5, Round 2", "Stage 5, Round 3", "Stage 5, Round 4",
        "Stage 5, Round 5", "Stage 5, Round 6", "Battle A", "Battle B", "Battle C", "Battle D", "Battle E",
        "Battle F", "Hidden battle A", "Hidden battle B", "Hidden battle C", "Hidden battle D",
        "Hidden battle E", "Hidden battle F"};
    for (int position = 0; position < 39; ++position) {
        INFO((std::to_string(position) + " " + names[position]));
        const LevelCatalogueEntry& entry = LevelCatalogue.at(static_cast<std::size_t>(position));
        CHECK(std::string(entry.name) == names[position]);
        // Item data counts from 1 and positions from 0: position 0 holds 1 and position 38 holds
        // 39. LevelOfItemData must undo that step.
        CHECK(entry.itemData == position + 1);
        CHECK(LevelOfItemData(entry.itemData) == position);
        const PictureSet own = LevelPictureSet(position);
        // COMMON is chosen by object number alone, so no level may have it as its own set.
        CHECK(own != PictureSet::COMMON);
        CHECK(std::string(PictureSetPrefix(own)) == kOwnSets[position]);
    }
}

TEST_CASE("the picture rule for every level and object number")
{
    std::set<std::string> namesSeen;
    int wrong = 0;
    for (int level = 0; level < 39; ++level) {
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int n = 0; n <= 255; ++n) {
            const std::string set = ExpectedSet(n, kOwnSets[level]);
            const auto name = TilePictureFileName(level, static_cast<std::uint8_t>(n));
            const std::string expected = set.empty() ? "" : set + std::to_string(n) + ".bmp";
            // A missing name becomes "", the same text that expected holds when the rule gives no
            // set, so one comparison covers both cases.
            const std::string actual = name.value_or("");
            const auto tileSet = TilePictureSet(level, static_cast<std::uint8_t>(n));
            const std::string actualSet = tileSet ? std::string(PictureSetPrefix(*tileSet)) : "";
            if (actualSet != set || actual != expected) {
                // Only the first few faults are told one by one.
                if (++wrong <= 5) {
                    INFO("level ", level, ", object ", n);
                    CHECK(actualSet == set);
                    CHECK(actual == expected);
                }
            }
            if (name)
                namesSeen.insert(*name);
        }
    }
    // Counts the faults past the fifth too, which were not reported one by one.
    CHECK(wrong == 0);
    CHECK(namesSeen.size() == std::size_t(195));
    // Catches what the loop above cannot: a file in the expected list that no level and object
    // number ever lead to.
    CHECK(namesSeen == ExpectedFileNames());
}

TEST_CASE("every picture file is listed once, by set and then by number")
{
    const auto& files = AllTilePictureFiles();
    CHECK(files.size() == std::size_t(195));
    std::set<std::string> names;
    for (const TilePictureFile& file : files) {
        names.insert(file.fileName);
        // Each entry's set and number spell its name.
        CHECK(file.fileName == std::string(PictureSetPrefix(file.set)) + std::to_string(file.objectNumber) + ".bmp");
    }
    // The set drops duplicates, so this check and the size of 195 together show that no file is
    // listed twice.
    CHECK(names == ExpectedFileNames());
    // Guards the front, back and index 30 lookups below. COMMON's 30 files fill indexes 0 to 29,
    // so A0 must stand at 30.
    REQUIRE(files.size() > 30);
    CHECK(files.front().fileName == "COMMON3.bmp");
    CHECK(files.at(30).fileName == "A0.bmp");
    CHECK(files.back().fileName == "BOSS71.bmp");
    // The name is only spelled out from set and number: BONUS255.bmp is not among the listed
    // files, yet it is still formed.
    CHECK(PictureFileName(PictureSet::BONUS, 255) == "BONUS255.bmp");
}

// The directory's text is kept as it is, with exactly one separator put
// between it and the file name: a backslash on Windows, a slash elsewhere.
TEST_CASE("a picture path joins the picture directory unchanged")
{
    struct Row {
        const char* name;
        const char* dir;
        int level;
        int object;
        const char* expected; // '|' stands for the separator
    };
    const Row rows[] = {
        {"boss set", "/games/pics", 26, 30, "/games/pics|BOSS30.bmp"},
        {"common in boss level", "/p", 26, 3, "/p|COMMON3.bmp"},
        {"no leading zeros", "/p", 0, 25, "/p|A25.bmp"},
        {"three digits", "/p", 38, 84, "/p|COMMON84.bmp"},
        {"root directory, untidied", "/", 4, 0, "/|BONUS0.bmp"},
        {"trailing separator kept", "/p/", 32, 1, "/p/|F1.bmp"},
        {"non-ASCII directory", "/home/ユーザー/Bilder", 21, 45, "/home/ユーザー/Bilder|E45.bmp"},
        {"drive and backslashes", "C:\\Spiele\\Bilder", 26, 30, "C:\\Spiele\\Bilder|BOSS30.bmp"},
        {"trailing backslash kept", "C:\\", 4, 0, "C:\\|BONUS0.bmp"},
        {"no picture", "/p", 26, 72, ""},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const auto path = TilePicturePath(PictureDirectory(r.dir), r.level, static_cast<std::uint8_t>(r.object));
        std::string expected = r.expected;
        std::replace(expected.begin(), expected.end(), '|', kPathSeparator);
        // With no picture the optional gives way to an empty path, whose text matches the "" of
        // the last row. Object 72 has none in level 26, whose own set is BOSS.
        CHECK(Utf8Text(path.value_or(std::filesystem::path())) == expected);
    }
}

#ifdef _WIN32
// On Windows the separator is the backslash, once: never a slash, never two.
TEST_CASE("on Windows a picture path holds exactly one backslash before the file name")
{
    const auto path = TilePicturePath(PictureDirectory("C:\\Bilder"), 26, 30);
    REQUIRE(path);
    // Compares the stored text, not the paths: path equality goes element by element and would
    // accept a slash in place of the backslash.
    CHECK(path->native() == L"C:\\Bilder\\BOSS30.bmp");
    CHECK(path->filename().native() == L"BOSS30.bmp");
    CHECK(path->parent_path().native() == L"C:\\Bilder");
}
#endif
