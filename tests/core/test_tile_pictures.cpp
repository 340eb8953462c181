// Level catalogue, picture sets and the tile picture rule.

#include "core/pictures/level_catalogue.h"
#include "core/pictures/tile_picture_path.h"

#include <QtTest>

#include <filesystem>
#include <set>
#include <string>

using namespace kelvarin;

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
    if ((n >= 3 && n <= 24) || (n >= 77 && n <= 84))
        return "COMMON";
    if (n == 0)
        return own;
    if (n == 1)
        return in({"A", "B", "C", "D", "E", "F"}) ? own : "";
    if (n == 2 || n == 85 || (n >= 72 && n <= 74 && own != "BONUS"))
        return in({"A", "B", "C", "D", "E"}) ? own : "";
    if (n >= 72 && n <= 74)
        return own; // BONUS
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

std::set<std::string> ExpectedFileNames()
{
    std::set<std::string> names;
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

class TestTilePictures : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void ruleForEveryLevelAndObjectNumber();
    void everyPictureFileIsListedOnce();
    void pathJoinsPictureDirUnchanged_data();
    void pathJoinsPictureDirUnchanged();
};

void TestTilePictures::catalogue_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ownSet");

    const char* const names[39] = {
        "Stage 1, Round 1", "Stage 1, Round 2", "Stage 1, Round 3", "Stage 1, Round 4", "Stage 1, Round 5",
        "Stages 1-4, Round 6", "Stage 2, Round 1", "Stage 2, Round 2", "Stage 2, Round 3", "Stage 2, Round 4",
        "Stage 2, Round 5", "Stage 3, Round 1", "Stage 3, Round 2", "Stage 3, Round 3", "Stage 3, Round 4",
        "Stage 3, Round 5", "Stage 4, Round 1", "Stage 4, Round 2", "Stage 4, Round 3", "Stage 4, Round 4",
        "Stage 4, Round 5", "Stage 5, Round 1", "Stage 5, Round 2", "Stage 5, Round 3", "Stage 5, Round 4",
        "Stage 5, Round 5", "Stage 5, Round 6", "Battle A", "Battle B", "Battle C", "Battle D", "Battle E",
        "Battle F", "Hidden battle A", "Hidden battle B", "Hidden battle C", "Hidden battle D",
        "Hidden battle E", "Hidden battle F"};
    for (int i = 0; i < 39; ++i)
        QTest::addRow("%d %s", i, names[i]) << i << QString::fromUtf8(names[i]) << QString::fromUtf8(kOwnSets[i]);
}

void TestTilePictures::catalogue()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, ownSet);

    const LevelCatalogueEntry& entry = LevelCatalogue.at(static_cast<std::size_t>(position));
    QCOMPARE(QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size())), name);
    QCOMPARE(entry.itemData, position + 1);
    QCOMPARE(LevelOfItemData(entry.itemData), position);
    const PictureSet own = LevelPictureSet(position);
    QVERIFY(own != PictureSet::COMMON);
    const std::string_view prefix = PictureSetPrefix(own);
    QCOMPARE(QString::fromUtf8(prefix.data(), qsizetype(prefix.size())), ownSet);
}

void TestTilePictures::ruleForEveryLevelAndObjectNumber()
{
    std::set<std::string> namesSeen;
    for (int level = 0; level < 39; ++level) {
        for (int n = 0; n <= 255; ++n) {
            const std::string set = ExpectedSet(n, kOwnSets[level]);
            const auto name = TilePictureFileName(level, static_cast<std::uint8_t>(n));
            const std::string expected = set.empty() ? "" : set + std::to_string(n) + ".bmp";
            const std::string actual = name.value_or("");
            const auto tileSet = TilePictureSet(level, static_cast<std::uint8_t>(n));
            const std::string actualSet = tileSet ? std::string(PictureSetPrefix(*tileSet)) : "";
            if (actualSet != set)
                QFAIL(qPrintable(QStringLiteral("level %1, object %2: set '%3', expected '%4'")
                                     .arg(level).arg(n).arg(QString::fromStdString(actualSet),
                                                            QString::fromStdString(set))));
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("level %1, object %2: got '%3', expected '%4'")
                                     .arg(level).arg(n).arg(QString::fromStdString(actual),
                                                            QString::fromStdString(expected))));
            if (name)
                namesSeen.insert(*name);
        }
    }
    QCOMPARE(namesSeen.size(), std::size_t(195));
    QVERIFY(namesSeen == ExpectedFileNames());
}

void TestTilePictures::everyPictureFileIsListedOnce()
{
    const auto& files = AllTilePictureFiles();
    QCOMPARE(files.size(), std::size_t(195));
    std::set<std::string> names;
    for (const TilePictureFile& file : files) {
        names.insert(file.fileName);
        // Each entry's set and number spell its name.
        QCOMPARE(QString::fromStdString(file.fileName),
                 QString::fromUtf8(PictureSetPrefix(file.set).data(), qsizetype(PictureSetPrefix(file.set).size()))
                     + QString::number(file.objectNumber) + ".bmp");
    }
    QVERIFY(names == ExpectedFileNames());
    // By set, then by number.
    QCOMPARE(files.front().fileName, std::string("COMMON3.bmp"));
    QCOMPARE(files.at(30).fileName, std::string("A0.bmp"));
    QCOMPARE(files.back().fileName, std::string("BOSS71.bmp"));
    QCOMPARE(PictureFileName(PictureSet::BONUS, 255), std::string("BONUS255.bmp"));
}

void TestTilePictures::pathJoinsPictureDirUnchanged_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("object");
    QTest::addColumn<QString>("expected"); // with '|' standing for the separator

    QTest::newRow("boss set") << "/games/pics" << 26 << 30 << "/games/pics|BOSS30.bmp";
    QTest::newRow("common in boss level") << "/p" << 26 << 3 << "/p|COMMON3.bmp";
    QTest::newRow("no leading zeros") << "/p" << 0 << 25 << "/p|A25.bmp";
    QTest::newRow("three digits") << "/p" << 38 << 84 << "/p|COMMON84.bmp";
    QTest::newRow("root directory, untidied") << "/" << 4 << 0 << "/|BONUS0.bmp";
    QTest::newRow("trailing separator kept") << "/p/" << 32 << 1 << "/p/|F1.bmp";
    QTest::newRow("non-ASCII directory") << "/home/ユーザー/Bilder" << 21 << 45 << "/home/ユーザー/Bilder|E45.bmp";
    QTest::newRow("no picture") << "/p" << 26 << 72 << "";
}

void TestTilePictures::pathJoinsPictureDirUnchanged()
{
    QFETCH(QString, dir);
    QFETCH(int, level);
    QFETCH(int, object);
    QFETCH(QString, expected);

    const auto path = TilePicturePath(PictureDirectory(dir.toStdString()), level, static_cast<std::uint8_t>(object));
    expected.replace(QLatin1Char('|'), QLatin1Char(kPathSeparator));
    const std::u8string text = path.value_or(std::filesystem::path()).u8string();
    QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(text.data()), qsizetype(text.size())), expected);
}

QTEST_GUILESS_MAIN(TestTilePictures)
#include "test_tile_pictures.moc"
