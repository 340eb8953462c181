// tiled export and import through the built tool, with Tiled itself as the
// judge: Tiled converts our maps and reads their tiles, tmxrasterizer draws
// them, and maps that Tiled wrote come back into the ROM image byte for byte.

#include "cli_runner.h"
#include "core/formats/patch/crc32.h"
#include "core/pictures/tile_picture_path.h"
#include "support/picture_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <random>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// Edge of a tile in pixels. A level of 13 x 11 tiles is therefore drawn 208 x 176 pixels large,
// and an atlas of 16 x 16 tiles 256 x 256.
constexpr int kCell = 16;
// Feeds both the random levels and every synthetic ROM image in these tests. Images built with it
// can be compared whole, because they differ only where their levels differ.
constexpr std::uint32_t kSeed = 7;

// Both paths come from the build as macros, which must expand to string literals, since
// QStringLiteral takes nothing else.
const QString kTiled = QStringLiteral(KELVARIN_TILED);
const QString kRasterizer = QStringLiteral(KELVARIN_TMXRASTERIZER);

// Tiled's programs are part of the set-up; a machine without them fails here.
bool Installed(const QString& program) { return QFileInfo(program).isExecutable(); }

// "level-07.tmj"
QString MapName(int level) { return QStringLiteral("level-%1.tmj").arg(level, 2, 10, QLatin1Char('0')); }

// Random levels, most cells with a picture; level 0 holds the first and the
// last tile of the tileset in its corners.
LevelGrid ExportedLevels()
{
    // The grid starts out blank and every cell is then overwritten. The C++ standard fixes the
    // output of std::mt19937, and a plain remainder keeps the numbers the same with every standard
    // library, which std::uniform_int_distribution would not promise. The cells get object numbers
    // 0 to 91.
    LevelGrid grid;
    std::mt19937 random(kSeed);
    for (auto& cell : grid.cells())
        cell = static_cast<ObjectNumber>(random() % 92);
    // The corners are the two ends of the gid range: 255 is stored as gid 256 in the first cell,
    // and 0 as gid 1 in the last. An offset that is wrong by one shows up here as an empty cell or
    // as a gid past the tileset.
    grid(0, TilePosition(TileRow{0}, TileColumn{0})) = 255;
    grid(0, TilePosition(TileRow{10}, TileColumn{12})) = 0;
    grid(0, TilePosition(TileRow{0}, TileColumn{1})) = 1; // A1, the small picture
    grid(0, TilePosition(TileRow{0}, TileColumn{2})) = 5; // COMMON5, the large one
    return grid;
}

// A file that cannot be opened gives the same empty bytes as an empty file, so callers have to
// notice it by comparing or testing the content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed check in here marks the running test as failed but
// returns only from this function, so the caller carries on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs one of Tiled's programs; its messages about the session are no concern.
bool RunTiledProgram(const QString& program, const QStringList& arguments)
{
    // The third option names the program to start. The calls that leave the options out run the
    // built tool.
    const CliRun run = RunCli(arguments, {{}, {}, program});
    // The callers only check the returned bool, so the program's own error text is printed here or
    // it would be lost.
    if (run.exitCode != 0)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')), qPrintable(run.err));
    return run.exitCode == 0;
}

// Bytes that are not a JSON object give an empty object rather than an error. Lookups in it yield
// empty strings, zeros and empty arrays, and the caller's comparison then fails on those.
QJsonObject ParseObject(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
QByteArray Serialise(const QJsonObject& object) { return QJsonDocument(object).toJson(); }

// The layer's gids as little-endian 32-bit words.
QByteArray GidBytes(const QJsonArray& gids)
{
    QByteArray bytes;
    for (const QJsonValue& gid : gids) {
        // Read as a double because flipped gids do not fit an int: toInt() would give 0 for
        // 0x80000001, while a double holds every 32-bit value exactly.
        const auto value = static_cast<quint32>(gid.toDouble());
        // Lowest byte first, whatever the byte order of the machine. The shift binds tighter than
        // the mask, so gid 0x80000001 becomes the bytes 01 00 00 80.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>(value >> shift & 0xFF));
    }
    return bytes;
}

// A zlib stream: qCompress's, without the length Qt puts ahead of it.
QByteArray ZlibStream(const QByteArray& bytes) { return qCompress(bytes).mid(4); }

// A gzip member around the same deflate data: header, data, CRC32, length.
QByteArray GzipMember(const QByteArray& bytes)
{
    const QByteArray zlib = ZlibStream(bytes);
    // The length is given because the header contains zero bytes, and without it the text would
    // end at the first of them.
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // Drops zlib's 2-byte header and its 4-byte checksum at the end, 6 bytes in all. What is left
    // is the bare deflate data, which gzip wraps in a header and trailer of its own.
    gzip += zlib.mid(2, zlib.size() - 6);
    // Taken over the uncompressed bytes, not over the deflate data, since a reader checks it after
    // inflating.
    const std::uint32_t crc = patch::Crc32(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    // The order is fixed, checksum before length, each as a little-endian word. The length is also
    // that of the uncompressed bytes: 143 gids are 572 bytes, stored as 3C 02 00 00.
    for (const std::uint32_t word : {crc, static_cast<std::uint32_t>(bytes.size())})
        for (int shift = 0; shift < 32; shift += 8)
            gzip.append(static_cast<char>(word >> shift & 0xFF));
    return gzip;
}

// Our map with its layer's data stored as Tiled stores it in base64, so that
// Tiled keeps that form when it writes the map again.
QByteArray WithLayerData(const QByteArray& map, const QString& compression)
{
    // Qt's JSON accessors return copies. The layer is therefore changed on its own, then put back
    // into the array, and the array back into the map; without those two steps the result would be
    // the unchanged map.
    QJsonObject object = ParseObject(map);
    QJsonArray layers = object["layers"].toArray();
    QJsonObject layer = layers[0].toObject();
    // Expects the layer data to be a plain array of gids, as the export writes it. A layer already
    // in base64 would come out empty here.
    const QByteArray raw = GidBytes(layer["data"].toArray());
    // Any name other than zlib or gzip, the empty one included, leaves the bytes uncompressed.
    const QByteArray packed = compression == "zlib" ? ZlibStream(raw) : compression == "gzip" ? GzipMember(raw) : raw;
    layer["encoding"] = "base64";
    layer["compression"] = compression;
    layer["data"] = QString::fromLatin1(packed.toBase64());
    layers[0] = layer;
    object["layers"] = layers;
    return Serialise(object);
}

// A map of level 3 (tileset A) written by hand in TMX, all tiles object 0
// unless the layer is given.
QByteArray Tmx(const QString& mapAttributes, const QString& layers)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<map orientation=\"orthogonal\" %1>\n"
                          " <properties><property name=\"level\" type=\"int\" value=\"3\"/></properties>\n"
                          " <tileset firstgid=\"1\" source=\"tilesets/A.tsj\"/>\n"
                          "%2"
                          "</map>\n")
        .arg(mapAttributes, layers)
        .toUtf8();
}
// The shape that every level map must have. Tests of a wrong shape spell out all four attributes
// themselves instead of changing this one.
const QString kLevelShape = QStringLiteral(R"(width="13" height="11" tilewidth="16" tileheight="16")");

// The first gid is passed as text, so a test can put in a value that no valid map would hold. It
// lands in cell X=0 Y=0, and the other 142 cells keep gid 1, which is object 0.
QString CsvLayer(const QString& firstGid = QStringLiteral("1"))
{
    QStringList gids(kTilesPerLevel, QStringLiteral("1"));
    gids[0] = firstGid;
    return QStringLiteral(" <layer id=\"1\" name=\"objects\" width=\"13\" height=\"11\">\n"
                          "  <data encoding=\"csv\">%1</data>\n"
                          " </layer>\n")
        .arg(gids.join(','));
}

// The layer as one <tile gid="..."/> element a cell, all object 0 but the first.
QString TileElementLayer(const QString& firstGid)
{
    QString tiles;
    for (int tile = 0; tile < kTilesPerLevel; ++tile)
        tiles += QStringLiteral("   <tile gid=\"%1\"/>\n").arg(tile == 0 ? firstGid : QStringLiteral("1"));
    return QStringLiteral(" <layer id=\"1\" name=\"objects\" width=\"13\" height=\"11\">\n"
                          "  <data>\n%1  </data>\n"
                          " </layer>\n")
        .arg(tiles);
}

// Writes the compression name as given and does not compress anything: the caller passes data that
// is already packed. That lets a test name a compression that the data does not have.
QString Base64Layer(const QString& compression, const QByteArray& data)
{
    return QStringLiteral(" <layer id=\"1\" name=\"objects\" width=\"13\" height=\"11\">\n"
                          "  <data encoding=\"base64\" compression=\"%1\">%2</data>\n"
                          " </layer>\n")
        .arg(compression, QString::fromLatin1(data.toBase64()));
}

// 143 gids of object 0, the first flipped horizontally.
QByteArray FlippedFirstGid()
{
    QJsonArray gids;
    // The top bit is Tiled's mark for a horizontal flip, and the rest is gid 1. The value goes in
    // as a double because it is too large for an int.
    gids.append(double(0x80000001u));
    for (int i = 1; i < kTilesPerLevel; ++i)
        gids.append(1);
    return GidBytes(gids);
}

// Opening and closing tags of `depth` nested TMX groups around `inside`.
QString NestedTmxGroups(int depth, const QString& inside)
{
    return QStringLiteral("<group>").repeated(depth) + inside + QStringLiteral("</group>").repeated(depth);
}

// A JSON layer list holding `layer` inside `depth` nested group layers.
QJsonArray NestedJsonGroups(int depth, const QJsonObject& layer)
{
    // Works from the inside out: each turn wraps what there is in one more group, so the layer
    // ends up innermost. With a depth of 0 the list holds just the layer.
    QJsonObject inner = layer;
    for (int i = 0; i < depth; ++i)
        inner = QJsonObject{{"type", "group"}, {"layers", QJsonArray{inner}}};
    return QJsonArray{inner};
}

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order of their declaration, calling
// a test once for each row of the _data slot of the same name. The levels are exported once and
// the tests share that folder of maps. Tests that import do so into images they write for
// themselves, so the result of one import does not reach the next test.
class TestCliTiled : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void exportWritesTheMapsAndTheTilesetsTheyUse();
    void exportNeedsEveryPictureOfItsTilesets();
    void tiledReadsTheLevelsObjectNumbers_data();
    void tiledReadsTheLevelsObjectNumbers();
    void tmxrasterizerDrawsWhatRenderDraws_data();
    void tmxrasterizerDrawsWhatRenderDraws();
    void atlasTilesAreThePictureFiles_data();
    void atlasTilesAreThePictureFiles();
    // Has to stay ahead of mapsTiledWroteComeBackByteIdentical. That test leaves base64 copies of
    // some levels in the shared folder, and an import of the whole folder refuses a level that is
    // given twice.
    void allLevelsComeBackByteIdentical_data();
    void allLevelsComeBackByteIdentical();
    void mapsTiledWroteComeBackByteIdentical_data();
    void mapsTiledWroteComeBackByteIdentical();
    void oneCellEditedInTiledsTmxArrivesInItsPlace();
    void malformedMapsAreRefused_data();
    void malformedMapsAreRefused();
    void layersInDeeplyNestedGroupsAreRead_data();
    void layersInDeeplyNestedGroupsAreRead();

private:
    // A ROM image of the test's levels, or of blank levels with the same
    // bytes elsewhere, written under a new name.
    QString FreshRom(const QString& name, bool blank, bool headerless = false) const;
    // Imports the map into a new image whose levels are all blank, and checks
    // that the one level comes back and nothing else changes.
    void ImportBringsBackOnly(int level, const QString& map, const QString& romName) const;

    CliFolder folder_;
    QString pictures_;
    // Holds the exported maps and their tilesets folder. Tests that have Tiled write a map put it
    // here too, so that its relative path to the tileset still leads to a file.
    QString maps_;
    // The image that export and render read. Nothing imports into it, so it matches levels_
    // throughout the run.
    QString rom_;
    // What every export and import is checked against. It is blank until initTestCase fills it,
    // and does not change after that.
    LevelGrid levels_;
};

QString TestCliTiled::FreshRom(const QString& name, bool blank, bool headerless) const
{
    // Built from scratch on every call, replacing an image of the same name. Rows that share a
    // file name therefore each start from a fresh image.
    const Bytes rom = MakeSyntheticRom(blank ? LevelGrid{} : levels_, kSeed);
    return folder_.Write(name, headerless ? Headerless(rom) : rom);
}

void TestCliTiled::ImportBringsBackOnly(int level, const QString& map, const QString& romName) const
{
    const QString rom = FreshRom(romName, true);
    const CliRun run = RunCli({"tiled", "import", rom, map});
    // The error text is compared before the exit code, so that a failure shows what the tool said
    // and not just a number.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // The expected image is blank apart from the one level. Because whole images are compared, a
    // map that lands in the wrong level fails, and so does any stray byte elsewhere.
    LevelGrid expected;
    for (int tile = 0; tile < kTilesPerLevel; ++tile)
        expected(level, TilePosition::FromIndex(tile)) = levels_(level, TilePosition::FromIndex(tile));
    QVERIFY(folder_.Read(romName) == MakeSyntheticRom(expected, kSeed));
}

void TestCliTiled::initTestCase()
{
    // These checks come first: when initTestCase fails, Qt Test skips every other test, and the
    // message says what to install.
    QVERIFY2(Installed(kTiled), "tiled is not installed; scripts/setup.sh tests installs it");
    QVERIFY2(Installed(kRasterizer), "tmxrasterizer is not installed; scripts/setup.sh tests installs it (package tiled)");
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkdir("pictures"));
    pictures_ = folder_.Path("pictures");
    WriteTellingPictures(pictures_);
    // Must come before the image is written, since FreshRom reads levels_ when it is asked for an
    // image that is not blank.
    levels_ = ExportedLevels();
    rom_ = FreshRom("original.smc", false);
    maps_ = folder_.Path("maps");

    // The maps folder is not created beforehand, so this also shows that the export makes it. Both
    // output streams have to stay empty on success.
    const CliRun run = RunCli({"tiled", "export", rom_, "-o", maps_, "--pictures", pictures_});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);
}

void TestCliTiled::exportWritesTheMapsAndTheTilesetsTheyUse()
{
    QStringList maps;
    for (int level = 0; level < kLevelCount; ++level)
        maps << MapName(level);
    // The exact list means that nothing else may lie beside the maps; the tilesets folder does not
    // count, as only files are listed. Numbers padded to two digits make the order by name the
    // order by level.
    QCOMPARE(QDir(maps_).entryList(QDir::Files, QDir::Name), maps);
    QCOMPARE(QDir(maps_ + "/tilesets").entryList(QDir::Files, QDir::Name),
             (QStringList{"A.png", "A.tsj", "B.png", "B.tsj", "BONUS.png", "BONUS.tsj", "BOSS.png", "BOSS.tsj",
                          "C.png", "C.tsj", "D.png", "D.tsj", "E.png", "E.tsj", "F.png", "F.tsj"}));

    // The map's properties, and its tileset by a relative path.
    const QJsonObject map = ParseObject(ReadAll(maps_ + "/level-26.tmj"));
    // Arrays are compared whole, so the order of the properties and the JSON type of each value
    // count as well: the level has to be a number, not text.
    QCOMPARE(map["properties"].toArray(),
             (QJsonArray{QJsonObject{{"name", "level"}, {"type", "int"}, {"value", 26}},
                         QJsonObject{{"name", "name"}, {"type", "string"}, {"value", "Stage 5, Round 6"}}}));
    QCOMPARE(map["tilesets"].toArray(), (QJsonArray{QJsonObject{{"firstgid", 1}, {"source", "tilesets/BOSS.tsj"}}}));
    QCOMPARE(map["layers"].toArray().size(), 1);
    QCOMPARE(map["layers"].toArray()[0].toObject()["name"].toString(), QString("objects"));

    // Some levels: their maps, and only the tilesets they use.
    const QString some = folder_.Path("some");
    // The levels are deliberately few and not in ascending order. Level 26 uses the set BOSS and
    // level 4 the set BONUS, so exactly those two tilesets are expected.
    const CliRun run = RunCli({"tiled", "export", rom_, "--level", "26", "--level", "4", "-o", some, "--pictures", pictures_});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(some).entryList(QDir::Files, QDir::Name), (QStringList{"level-04.tmj", "level-26.tmj"}));
    QCOMPARE(QDir(some + "/tilesets").entryList(QDir::Files, QDir::Name),
             (QStringList{"BONUS.png", "BONUS.tsj", "BOSS.png", "BOSS.tsj"}));
}

void TestCliTiled::exportNeedsEveryPictureOfItsTilesets()
{
    // Level 0 alone needs the 57 pictures of set A's tileset (27 of A, 30 of
    // COMMON); without them nothing is written, not even the folder.
    const QString empty = folder_.Path("no-pictures");
    // The folder exists but is empty, so the message has to be about the pictures and not about a
    // missing folder.
    QVERIFY(QDir().mkpath(empty));
    // Used by both runs below and never created by the test, so its absence after each one shows
    // that the export stopped before writing anything.
    const QString out = folder_.Path("unwritten");
    const CliRun run = RunCli({"tiled", "export", rom_, "--level", "0", "-o", out, "--pictures", empty});
    QCOMPARE(run.err, "kelvarin-cli: " + empty
                          + ": 57 picture files the tilesets need are missing (A0.bmp, A1.bmp, A2.bmp, ...); give the "
                            "directory of the tile pictures with --pictures DIR\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFileInfo::exists(out));

    // A picture the editor would refuse is named.
    const QString broken = folder_.Path("broken-pictures");
    QVERIFY(QDir().mkpath(broken));
    WriteTellingPictures(broken);
    // A sound PNG stored under a .bmp name. The file is there and can be read as bytes, yet it
    // does not count as a tile picture.
    WriteAll(broken + "/COMMON9.bmp", ReadAll(maps_ + "/tilesets/A.png"));
    const CliRun refused = RunCli({"tiled", "export", rom_, "--level", "0", "-o", out, "--pictures", broken});
    QCOMPARE(refused.err, "kelvarin-cli: " + broken + "/COMMON9.bmp: cannot be read as a picture\n");
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(!QFileInfo::exists(out));
}

void TestCliTiled::tiledReadsTheLevelsObjectNumbers_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("level 0, set A") << 0;
    QTest::newRow("level 26, set BOSS") << 26;
    QTest::newRow("level 38, set F") << 38;
}

void TestCliTiled::tiledReadsTheLevelsObjectNumbers()
{
    QFETCH(int, level);
    const QString map = maps_ + "/" + MapName(level);
    const QString csv = folder_.Path(QStringLiteral("level-%1.csv").arg(level));
    QVERIFY(RunTiledProgram(kTiled, {"--export-map", "csv", map, csv}));

    // Trimming drops the line break at the end, which would otherwise count as an empty twelfth
    // row.
    const QList<QByteArray> lines = ReadAll(csv).trimmed().split('\n');
    QCOMPARE(lines.size(), kRowCount);
    for (int row = 0; row < kRowCount; ++row) {
        const QList<QByteArray> numbers = lines[row].trimmed().split(',');
        QCOMPARE(numbers.size(), kColumnCount);
        // Tiled's CSV export writes tile ids counted from 0 within the tileset, not gids, so they
        // equal the object numbers with nothing subtracted.
        for (int column = 0; column < kColumnCount; ++column)
            QCOMPARE(numbers[column].toInt(), int(levels_(level, TilePosition(TileRow{row}, TileColumn{column}))));
    }
    // The two corners are checked as text as well, because toInt() also returns 0 for text that is
    // not a number, and the cell with object 0 would then pass unnoticed.
    if (level == 0) {
        QCOMPARE(lines.first().left(4), QByteArray("255,"));
        QVERIFY(lines.last().endsWith(",0"));
    }
}

void TestCliTiled::tmxrasterizerDrawsWhatRenderDraws_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("level 0, set A") << 0;
    QTest::newRow("level 26, set BOSS") << 26;
}

void TestCliTiled::tmxrasterizerDrawsWhatRenderDraws()
{
    QFETCH(int, level);
    const QString map = maps_ + "/" + MapName(level);
    const QString drawn = folder_.Path(QStringLiteral("tiled-%1.png").arg(level));
    const QString rendered = folder_.Path(QStringLiteral("render-%1.png").arg(level));
    QVERIFY(RunTiledProgram(kRasterizer, {map, drawn}));
    const CliRun run =
        RunCli({"render", rom_, "--level", QString::number(level), "-o", rendered, "--pictures", pictures_});
    QCOMPARE(run.exitCode, 0);

    // Both pictures are brought into one pixel format, so it makes no difference how each program
    // chose to store its PNG.
    const QImage tiled = QImage(drawn).convertToFormat(QImage::Format_ARGB32);
    const QImage ours = QImage(rendered).convertToFormat(QImage::Format_ARGB32);
    // 13 columns of 16 pixels by 11 rows of 16 pixels, with no border and no scaling. The loops
    // below rely on this when they compute pixel positions.
    QCOMPARE(tiled.size(), QSize(208, 176));
    QCOMPARE(ours.size(), QSize(208, 176));
    // Counts the cells that were compared pixel by pixel. Without the check at the end, the test
    // would still pass if no number had a picture, having looked only at whether the cells are
    // opaque.
    int compared = 0;
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const TilePosition position = TilePosition::FromIndex(tile);
        // Decides how strict the check is. A cell whose number has a picture must match our own
        // rendering exactly, while the others only have to be opaque in Tiled's drawing.
        const bool hasPicture = TilePictureFileName(level, levels_(level, position)).has_value();
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Cells are numbered row by row, so tile 15 is row 1, column 2, and its pixels
                // begin at 32,16.
                const QPoint pixel(position.column() * kCell + x, position.row() * kCell + y);
                if (hasPicture && tiled.pixel(pixel) != ours.pixel(pixel))
                    QFAIL(qPrintable(QStringLiteral("cell %1 pixel %2,%3").arg(tile).arg(x).arg(y)));
                // A number without a picture shows its placeholder, never nothing.
                if (!hasPicture && qAlpha(tiled.pixel(pixel)) != 255)
                    QFAIL(qPrintable(QStringLiteral("placeholder cell %1 pixel %2,%3").arg(tile).arg(x).arg(y)));
            }
        }
        compared += hasPicture;
    }
    QVERIFY(compared > 60); // most cells; the rest are compared as placeholders above
}

void TestCliTiled::atlasTilesAreThePictureFiles_data()
{
    // The level is there because picture names are looked up by level and number, not by set. Any
    // level that uses the set would do.
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("level"); // a level of the set
    QTest::newRow("A") << "A" << 0;
    QTest::newRow("B") << "B" << 6;
    QTest::newRow("C") << "C" << 11;
    QTest::newRow("D") << "D" << 16;
    QTest::newRow("E") << "E" << 21;
    QTest::newRow("F") << "F" << 5;
    QTest::newRow("BONUS") << "BONUS" << 4;
    QTest::newRow("BOSS") << "BOSS" << 26;
}

void TestCliTiled::atlasTilesAreThePictureFiles()
{
    QFETCH(QString, set);
    QFETCH(int, level);
    const QJsonObject tileset = ParseObject(ReadAll(maps_ + "/tilesets/" + set + ".tsj"));
    QCOMPARE(tileset["name"].toString(), set);
    // All 256 object numbers get a tile, with or without a picture, so that the tile id is the
    // object number itself and the gid is one more.
    QCOMPARE(tileset["tilecount"].toInt(), 256);
    QCOMPARE(tileset["columns"].toInt(), 16);
    QCOMPARE(tileset["image"].toString(), set + ".png");
    const QImage atlas = QImage(maps_ + "/tilesets/" + set + ".png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(atlas.size(), QSize(256, 256));

    // Collects the raw pixels of each placeholder. A set keeps equal entries once, so its size
    // tells at the end whether any two looked alike.
    QSet<QByteArray> placeholders;
    int pictures = 0;
    for (int number = 0; number < 256; ++number) {
        // Sixteen tiles to a row: number 57 is in column 9 of row 3, so it is cut out at 144,48.
        const QImage tile = atlas.copy(number % 16 * kCell, number / 16 * kCell, kCell, kCell);
        const auto name = TilePictureFileName(level, static_cast<ObjectNumber>(number));
        if (!name) {
            // Opaque, and each number's placeholder its own.
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    QCOMPARE(qAlpha(tile.pixel(x, y)), 255);
            // At 4 bytes a pixel, a copied 16 x 16 tile is exactly 1024 bytes with no padding
            // between its rows, so equal bytes mean equal pictures and nothing else.
            placeholders.insert(QByteArray(reinterpret_cast<const char*>(tile.constBits()), tile.sizeInBytes()));
            continue;
        }
        ++pictures;
        const QImage picture(pictures_ + "/" + QString::fromStdString(*name));
        QVERIFY(!picture.isNull());
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Pictures do not all measure 16 x 16. Where a smaller one ends, the tile must be
                // fully transparent; of a larger one only the top left 16 x 16 pixels are used.
                // The valid() test also keeps pixel() from being asked for a point outside the
                // picture.
                const QRgb expected = picture.valid(x, y) ? picture.pixel(x, y) : qRgba(0, 0, 0, 0);
                if (tile.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("tile %1 pixel %2,%3").arg(number).arg(x).arg(y)));
            }
        }
    }
    // Equal only if no two placeholders are the same. For set A that is 256 - 57 = 199 different
    // ones.
    QCOMPARE(placeholders.size(), 256 - pictures);
    if (set == "A")
        QCOMPARE(pictures, 57); // 27 of A and 30 of COMMON
    if (set == "F")
        QCOMPARE(pictures, 32);
}

void TestCliTiled::allLevelsComeBackByteIdentical_data()
{
    QTest::addColumn<bool>("headerless");
    QTest::newRow("headered") << false;
    QTest::newRow("headerless") << true;
}

void TestCliTiled::allLevelsComeBackByteIdentical()
{
    QFETCH(bool, headerless);
    const QString name = headerless ? "blank.sfc" : "blank.smc";
    const QString rom = FreshRom(name, true, headerless);
    // Given the folder, one run imports all 39 maps. The tilesets beside them are in a folder of
    // their own and are not taken for maps.
    const CliRun run = RunCli({"tiled", "import", rom, maps_});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const Bytes original = MakeSyntheticRom(levels_, kSeed);
    // The same levels must arrive whether or not the image has a header in front, although without
    // it every level byte sits at a different offset. Comparing whole images also shows that the
    // import neither adds nor removes a header.
    QVERIFY(folder_.Read(name) == (headerless ? Headerless(original) : original));
}

void TestCliTiled::mapsTiledWroteComeBackByteIdentical_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("compression"); // "csv", or base64 with "", "zlib" or "gzip"
    QTest::addColumn<QString>("format");      // what Tiled writes: "tmx" or "json"
    QTest::addColumn<QString>("written");     // how its layer data reads there
    // For "csv" the exported map is handed to Tiled unchanged. In TMX the cells then come out as
    // CSV text, and in JSON as a plain array.
    QTest::newRow("TMX, CSV") << 0 << "csv" << "tmx" << R"(<data encoding="csv">)";
    QTest::newRow("TMX, base64") << 26 << "" << "tmx" << R"(<data encoding="base64">)";
    QTest::newRow("TMX, base64 zlib") << 38 << "zlib" << "tmx" << R"(<data encoding="base64" compression="zlib">)";
    QTest::newRow("TMX, base64 gzip") << 4 << "gzip" << "tmx" << R"(<data encoding="base64" compression="gzip">)";
    QTest::newRow("JSON") << 13 << "csv" << "json" << R"("data":[)";
    QTest::newRow("JSON, base64 gzip") << 21 << "gzip" << "json" << R"("compression":"gzip")";
}

void TestCliTiled::mapsTiledWroteComeBackByteIdentical()
{
    QFETCH(int, level);
    QFETCH(QString, compression);
    QFETCH(QString, format);
    QFETCH(QString, written);
    const QString base = MapName(level);
    QString source = maps_ + "/" + base;
    if (compression != "csv") {
        // Tiled keeps the form of the layer data it was given, so a base64 row needs a source map
        // that is already in base64. The copy goes beside the exported maps because it refers to
        // its tileset by a relative path.
        source = maps_ + QStringLiteral("/base64-%1.tmj").arg(level);
        WriteAll(source, WithLayerData(ReadAll(maps_ + "/" + base), compression));
    }
    const QString saved = maps_ + QStringLiteral("/saved-%1.%2").arg(level).arg(format);
    QVERIFY(RunTiledProgram(kTiled, {"--export-map", format, source, saved}));
    // Makes sure that Tiled really wrote the form this row is about; otherwise the import could
    // pass while testing another one. Spaces are removed on both sides so that Tiled's spacing
    // does not matter, and a failure prints the whole file.
    QVERIFY2(QString::fromUtf8(ReadAll(saved)).remove(' ').contains(QString(written).remove(' ')),
             qPrintable(QString::fromUtf8(ReadAll(saved))));

    ImportBringsBackOnly(level, saved, QStringLiteral("tiled-saved.smc"));
    // Reached even when the import check failed, since that check returns only from its own
    // function.
    QFile::remove(saved);
}

void TestCliTiled::oneCellEditedInTiledsTmxArrivesInItsPlace()
{
    const QString tmx = maps_ + "/edited-07.tmx";
    QVERIFY(RunTiledProgram(kTiled, {"--export-map", "tmx", maps_ + "/level-07.tmj", tmx}));
    // Row Y=2 of the CSV, cell X=4, becomes gid 26: object 25.
    QString text = QString::fromUtf8(ReadAll(tmx));
    // The position is kept because the text before it is put back unchanged later on.
    const qsizetype data = text.indexOf("<data encoding=\"csv\">\n");
    QVERIFY(data > 0);
    QStringList lines = text.mid(data).split('\n');
    QStringList row = lines[3].split(',');
    QCOMPARE(row.size(), 14); // 13 gids and the line's trailing comma
    // If the cell already held gid 26, the edit would change nothing and the comparison below
    // would find no difference at all.
    QVERIFY(row[4] != "26");
    row[4] = "26";
    lines[3] = row.join(',');
    text = text.left(data) + lines.join('\n');
    WriteAll(tmx, text.toUtf8());

    // Starts from the full levels, not from blank ones, so that the edited cell is the only byte
    // the import may change.
    const QString rom = FreshRom("edited.smc", false);
    const CliRun run = RunCli({"tiled", "import", rom, tmx});
    // Removed before the checks, because a failed check leaves the test at once and the edited map
    // would stay among the exported ones.
    QFile::remove(tmx);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const Bytes after = folder_.Read("edited.smc");
    const Bytes before = MakeSyntheticRom(levels_, kSeed);
    // Level 7, row 2, column 4: 211,584 + 7 × 143 + 2 × 13 + 4.
    QCOMPARE(DifferingOffsets(before, after), std::vector<std::size_t>{212615});
    QCOMPARE(int(after[212615]), 25);
}

void TestCliTiled::malformedMapsAreRefused_data()
{
    // File names and contents go in pairs: the first content belongs to the first name. The two
    // lists must have the same length.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("contents");
    QTest::addColumn<QString>("message"); // {d}: the folder

    const QByteArray ours = ReadAll(maps_ + "/level-03.tmj");
    // An empty file would parse to an empty map, and every row below that changes it would then be
    // refused for the wrong reason.
    QVERIFY(!ours.isEmpty());
    // Hands the change a copy of the map and of its first layer, then puts the layer back. A
    // change that replaces the whole layer list must empty the layer, as the rows below do with
    // layer = {}, or its new list would have its first entry overwritten, or gain one when it is
    // empty.
    const auto changed = [&](const std::function<void(QJsonObject&, QJsonObject&)>& change) {
        QJsonObject map = ParseObject(ours);
        QJsonArray layers = map["layers"].toArray();
        QJsonObject layer = layers[0].toObject();
        change(map, layer);
        if (!layer.isEmpty()) {
            layers[0] = layer;
            map["layers"] = layers;
        }
        return Serialise(map);
    };
    // The gid is a double so that values with flip bits, which are beyond an int, arrive
    // unchanged.
    const auto withCell = [&](double gid) {
        return changed([gid](QJsonObject&, QJsonObject& layer) {
            QJsonArray data = layer["data"].toArray();
            // Cells are stored row by row, so X=5 Y=1 is index 1 x 13 + 5 = 18.
            data[1 * 13 + 5] = gid; // X=5 Y=1
            layer["data"] = data;
        });
    };
    // The file name is fixed, so every message of these rows names bad.tmj. The line break that
    // ends the message is added when it is compared.
    const auto one = [](const char* name, const QByteArray& content, const char* message) {
        QTest::newRow(name) << QStringList{"bad.tmj"} << QList<QByteArray>{content} << QString::fromUtf8(message);
    };
    const auto oneTmx = [](const char* name, const QByteArray& content, const char* message) {
        QTest::newRow(name) << QStringList{"bad.tmx"} << QList<QByteArray>{content} << QString::fromUtf8(message);
    };

    one("JSON: 14 tiles wide", changed([](QJsonObject& map, QJsonObject&) { map["width"] = 14; }),
        "kelvarin-cli: {d}/bad.tmj: the map is 14 x 11 tiles; a level map is 13 x 11");
    one("JSON: tiles of 32 x 32",
        changed([](QJsonObject& map, QJsonObject&) {
            map["tilewidth"] = 32;
            map["tileheight"] = 32;
        }),
        "kelvarin-cli: {d}/bad.tmj: the tiles are 32 x 32 pixels; a level map's are 16 x 16");
    one("JSON: isometric", changed([](QJsonObject& map, QJsonObject&) { map["orientation"] = "isometric"; }),
        "kelvarin-cli: {d}/bad.tmj: the map is isometric; a level map is orthogonal");
    one("JSON: two tile layers",
        changed([](QJsonObject& map, QJsonObject& layer) {
            map["layers"] = QJsonArray{layer, layer};
            layer = {};
        }),
        "kelvarin-cli: {d}/bad.tmj: the map has 2 tile layers; a level map has one");
    // Together with the row above it, this shows that groups are searched too: a layer inside a
    // group counts the same as one at the top.
    one("JSON: a second tile layer in a group",
        changed([](QJsonObject& map, QJsonObject& layer) {
            map["layers"] = QJsonArray{layer, QJsonObject{{"type", "group"}, {"layers", QJsonArray{layer}}}};
            layer = {};
        }),
        "kelvarin-cli: {d}/bad.tmj: the map has 2 tile layers; a level map has one");
    one("JSON: no layer",
        changed([](QJsonObject& map, QJsonObject& layer) {
            map["layers"] = QJsonArray{};
            layer = {};
        }),
        "kelvarin-cli: {d}/bad.tmj: the map has no tile layer; a level map has one");
    one("JSON: 142 cells",
        changed([](QJsonObject&, QJsonObject& layer) {
            QJsonArray data = layer["data"].toArray();
            data.removeLast();
            layer["data"] = data;
        }),
        "kelvarin-cli: {d}/bad.tmj: the tile layer holds 142 cells; a level has 143");
    one("JSON: a tile of another tileset",
        [&] {
            // Gid 300 is not below 257, the first gid of the added tileset, so it belongs to B and
            // not to A.
            QJsonObject map = ParseObject(withCell(300));
            QJsonArray tilesets = map["tilesets"].toArray();
            tilesets.append(QJsonObject{{"firstgid", 257}, {"source", "tilesets/B.tsj"}});
            map["tilesets"] = tilesets;
            return Serialise(map);
        }(),
        "kelvarin-cli: {d}/bad.tmj: cell X=5 Y=1 holds a tile of the tileset B; level 3 takes its tiles from A");
    // There is no second tileset here, so 257 belongs to none: A starts at gid 1 and its 256 tiles
    // end at gid 256.
    one("JSON: a gid past the tileset", withCell(257),
        "kelvarin-cli: {d}/bad.tmj: cell X=5 Y=1 holds gid 257, outside the tileset A (gids 1 to 256)");
    // Without the flip bit this is gid 6, a valid tile. The flags have to be looked at before the
    // range, or the cell would be reported as lying outside the tileset.
    one("JSON: flipped horizontally", withCell(double(0x80000000u + 6)),
        "kelvarin-cli: {d}/bad.tmj: cell X=5 Y=1 is flipped or rotated; a level's tiles are used as they are");
    one("JSON: rotated (flipped diagonally)", withCell(double(0x20000000u + 6)),
        "kelvarin-cli: {d}/bad.tmj: cell X=5 Y=1 is flipped or rotated; a level's tiles are used as they are");
    // Gid 0 means no tile at all. Object 0 is gid 1, so the two must not be confused.
    one("JSON: an empty cell", withCell(0),
        "kelvarin-cli: {d}/bad.tmj: cell X=5 Y=1 is empty (gid 0); every cell of a level holds an object number");
    one("JSON: the level's tileset missing",
        changed([](QJsonObject& map, QJsonObject&) {
            map["tilesets"] = QJsonArray{QJsonObject{{"firstgid", 1}, {"source", "tilesets/B.tsj"}}};
        }),
        "kelvarin-cli: {d}/bad.tmj: the map has no tileset A, the tileset of level 3");
    one("JSON: no level property", changed([](QJsonObject& map, QJsonObject&) { map.remove("properties"); }),
        "kelvarin-cli: {d}/bad.tmj: the map has no level property (an integer from 0 to 38) to say which level it is");
    one("JSON: level 39",
        changed([](QJsonObject& map, QJsonObject&) {
            map["properties"] = QJsonArray{QJsonObject{{"name", "level"}, {"type", "int"}, {"value", 39}}};
        }),
        "kelvarin-cli: {d}/bad.tmj: invalid level property '39'; levels are 0 to 38");
    // Valid JSON, and even one of Tiled's own formats, so parsing alone is not enough to accept
    // it.
    one("JSON: a tileset, not a map", ReadAll(maps_ + "/tilesets/A.tsj"),
        "kelvarin-cli: {d}/bad.tmj: not a Tiled map (a .tmj or .json map, or a .tmx map)");
    one("a PNG picture", ReadAll(maps_ + "/tilesets/A.png"),
        "kelvarin-cli: {d}/bad.tmj: not a Tiled map (a .tmj or .json map, or a .tmx map)");
    one("JSON: a syntax fault", "{\n  \"type\": \"map\",\n  \"width\": 13,,\n}\n",
        "kelvarin-cli: {d}/bad.tmj:3:16: not a Tiled map: unterminated object");
    // One level in two formats. The message blames the second file by name order and points to the
    // first, so {d} occurs twice in it.
    QTest::newRow("level 3 twice") << QStringList{"a.tmj", "b.tmx"}
                                   << QList<QByteArray>{ours, Tmx(kLevelShape, CsvLayer())}
                                   << "kelvarin-cli: {d}/b.tmx: level 3 is given twice (also in {d}/a.tmj)";

    // Numbers out of range, or not whole, are refused before they are taken.
    one("JSON: 4.4e112 tiles wide", changed([](QJsonObject& map, QJsonObject&) { map["width"] = 4.4e112; }),
        "kelvarin-cli: {d}/bad.tmj: width '4.4e+112' is not a whole number from 0 to 2147483647");
    one("JSON: -11 tiles high", changed([](QJsonObject& map, QJsonObject&) { map["height"] = -11; }),
        "kelvarin-cli: {d}/bad.tmj: height '-11' is not a whole number from 0 to 2147483647");
    one("JSON: tiles 16.5 pixels wide", changed([](QJsonObject& map, QJsonObject&) { map["tilewidth"] = 16.5; }),
        "kelvarin-cli: {d}/bad.tmj: tilewidth '16.5' is not a whole number from 0 to 2147483647");
    // 2^31 is one more than the largest int, the smallest whole number that has to be refused.
    one("JSON: tiles 2^31 pixels high",
        changed([](QJsonObject& map, QJsonObject&) { map["tileheight"] = 2147483648.0; }),
        "kelvarin-cli: {d}/bad.tmj: tileheight '2147483648' is not a whole number from 0 to 2147483647");
    // First gids have a higher limit than the sizes, because they are unsigned 32-bit numbers.
    one("JSON: first gid 1e30",
        changed([](QJsonObject& map, QJsonObject&) {
            map["tilesets"] = QJsonArray{QJsonObject{{"firstgid", 1e30}, {"source", "tilesets/A.tsj"}}};
        }),
        "kelvarin-cli: {d}/bad.tmj: firstgid '1e+30' is not a whole number from 0 to 4294967295");
    one("JSON: gzip data inflating past 1 MiB",
        changed([](QJsonObject&, QJsonObject& layer) {
            layer["encoding"] = "base64";
            layer["compression"] = "gzip";
            // 2 << 20 is 2,097,152 bytes, twice the limit. A single repeated byte compresses to
            // very little, so the file itself is small and the size only shows while it is being
            // inflated.
            layer["data"] = QString::fromLatin1(GzipMember(QByteArray(2 << 20, '\1')).toBase64());
        }),
        "kelvarin-cli: {d}/bad.tmj: the tile layer's data is too large for a level's layer (it inflates to more "
        "than 1048576 bytes)");
    one("JSON: a million byte order marks", QByteArray("\xEF\xBB\xBF").repeated(1000000),
        "kelvarin-cli: {d}/bad.tmj: not a Tiled map (a .tmj or .json map, or a .tmx map)");

    // TMX messages also give line and column. The column is that of the bracket closing the tag:
    // 30 characters up to the attributes, 53 of attributes and the bracket make 84.
    oneTmx("TMX: 12 x 11 tiles", Tmx(R"(width="12" height="11" tilewidth="16" tileheight="16")", CsvLayer()),
           "kelvarin-cli: {d}/bad.tmx:2:84: the map is 12 x 11 tiles; a level map is 13 x 11");
    oneTmx("TMX: a second tile layer", Tmx(kLevelShape, CsvLayer() + CsvLayer()),
           "kelvarin-cli: {d}/bad.tmx:8:53: the map has 2 tile layers; a level map has one");
    oneTmx("TMX: an empty cell", Tmx(kLevelShape, CsvLayer("0")),
           "kelvarin-cli: {d}/bad.tmx:6:23: cell X=0 Y=0 is empty (gid 0); every cell of a level holds an object "
           "number");
    oneTmx("TMX: flipped, in base64 zlib", Tmx(kLevelShape, Base64Layer("zlib", ZlibStream(FlippedFirstGid()))),
           "kelvarin-cli: {d}/bad.tmx:6:45: cell X=0 Y=0 is flipped or rotated; a level's tiles are used as they "
           "are");
    oneTmx("TMX: flipped, in base64 gzip", Tmx(kLevelShape, Base64Layer("gzip", GzipMember(FlippedFirstGid()))),
           "kelvarin-cli: {d}/bad.tmx:6:45: cell X=0 Y=0 is flipped or rotated; a level's tiles are used as they "
           "are");
    oneTmx("TMX: damaged zlib data", Tmx(kLevelShape, Base64Layer("zlib", ZlibStream(FlippedFirstGid()).left(20))),
           "kelvarin-cli: {d}/bad.tmx:6:45: the tile layer's data cannot be read (the compressed data is damaged or "
           "cut short)");
    // The four bytes are not a zstd stream and need not be: the name of the compression alone
    // leads to the refusal.
    oneTmx("TMX: zstd", Tmx(kLevelShape, Base64Layer("zstd", "0000")),
           "kelvarin-cli: {d}/bad.tmx:6:45: the tile layer's compression 'zstd' is not read here; save the map with "
           "zlib, gzip or no compression");
    // Two digits have become 31, so the tag ends 29 columns later than usual, at 113. The message
    // quotes only the beginning of so long a value.
    oneTmx("TMX: 1e30 tiles wide, written out",
           Tmx(R"(width="1000000000000000000000000000000" height="11" tilewidth="16" tileheight="16")", CsvLayer()),
           "kelvarin-cli: {d}/bad.tmx:2:113: width '100000000000000000000000...' is not a whole number from 0 to "
           "2147483647");
    oneTmx("TMX: a height in words", Tmx(R"(width="13" height="eleven" tilewidth="16" tileheight="16")", CsvLayer()),
           "kelvarin-cli: {d}/bad.tmx:2:88: height 'eleven' is not a whole number from 0 to 2147483647");
    oneTmx("TMX: infinite 2", Tmx(kLevelShape + R"( infinite="2")", CsvLayer()),
           "kelvarin-cli: {d}/bad.tmx:2:97: infinite '2' is not a whole number from 0 to 1");
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1, the correct first gid, and the map
    // would pass, so the range has to be checked on the full number.
    oneTmx("TMX: first gid past 32 bits",
           Tmx(kLevelShape, CsvLayer()).replace(R"(firstgid="1")", R"(firstgid="4294967297")"),
           "kelvarin-cli: {d}/bad.tmx:4:57: firstgid '4294967297' is not a whole number from 0 to 4294967295");
    // The same value in a cell would wrap to gid 1 and quietly become object 0.
    oneTmx("TMX: a tile's gid past 32 bits", Tmx(kLevelShape, TileElementLayer("4294967297")),
           "kelvarin-cli: {d}/bad.tmx:7:27: gid '4294967297' is not a whole number from 0 to 4294967295");
    oneTmx("TMX: zlib data inflating past 1 MiB",
           Tmx(kLevelShape, Base64Layer("zlib", ZlibStream(QByteArray(2 << 20, '\1')))),
           "kelvarin-cli: {d}/bad.tmx:6:45: the tile layer's data is too large for a level's layer (it inflates to "
           "more than 1048576 bytes)");
    // Reading groups by recursion would take a stack frame for each level, so the depth is a test
    // in itself. With no layer to point at, the message gives the position of the map tag.
    oneTmx("TMX: 28,000 nested groups, no layer", Tmx(kLevelShape, NestedTmxGroups(28000, {})),
           "kelvarin-cli: {d}/bad.tmx:2:84: the map has no tile layer; a level map has one");
    oneTmx("TMX: a second tile layer after 28,000 nested groups",
           Tmx(kLevelShape, NestedTmxGroups(28000, CsvLayer()) + "\n" + CsvLayer()),
           "kelvarin-cli: {d}/bad.tmx:9:53: the map has 2 tile layers; a level map has one");
    oneTmx("TMX: a syntax fault", "<?xml version=\"1.0\"?>\n<map width=\"13\">\n <layer>\n</map>\n",
           "kelvarin-cli: {d}/bad.tmx:4:6: not a Tiled map: Opening and ending tag mismatch.");
    oneTmx("TMX: another document", "<?xml version=\"1.0\"?>\n<tileset name=\"A\"/>\n",
           "kelvarin-cli: {d}/bad.tmx:2:19: not a Tiled map (a .tmj or .json map, or a .tmx map)");
}

void TestCliTiled::malformedMapsAreRefused()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, contents);
    QFETCH(QString, message);
    const QString dir = folder_.Path("malformed");
    // Each row starts with an empty folder, since the whole folder is imported and a file left by
    // the row before would be read too.
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    for (qsizetype i = 0; i < names.size(); ++i)
        WriteAll(dir + "/" + names[i], contents[i]);

    // Levels other than 3 come first in the directory: none of them may arrive.
    WriteAll(dir + "/0-level-00.tmj", ReadAll(maps_ + "/level-00.tmj"));
    const QString rom = FreshRom("malformed.smc", true);
    // Read back from disk, so that the comparison at the end is with the very bytes the import was
    // given.
    const Bytes before = folder_.Read("malformed.smc");
    const CliRun run = RunCli({"tiled", "import", rom, dir});
    // Replaces every {d} in the message, and adds the line break the tool ends it with.
    QCOMPARE(run.err, message.replace("{d}", dir) + "\n");
    QCOMPARE(run.exitCode, 1);
    // The map of level 0 is valid and comes first, so an import that wrote each level as soon as
    // it was read would already have changed the image. All maps must be accepted before any of
    // them is written.
    QVERIFY(folder_.Read("malformed.smc") == before);
}

void TestCliTiled::layersInDeeplyNestedGroupsAreRead_data()
{
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QString>("name");

    // Level 3's cells as the test's levels hold them, gid = object number + 1.
    QStringList csv;
    QJsonArray gids;
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        // Tiles count from gid 1 in the map's only tileset, hence the 1 added to the object
        // number.
        const int gid = levels_(3, TilePosition::FromIndex(tile)) + 1;
        csv << QString::number(gid);
        gids.append(gid);
    }
    const QString layer = QStringLiteral("<layer id=\"1\" name=\"objects\" width=\"13\" height=\"11\">"
                                         "<data encoding=\"csv\">%1</data></layer>")
                              .arg(csv.join(','));
    QTest::newRow("TMX, 28,000 groups deep") << Tmx(kLevelShape, NestedTmxGroups(28000, layer)) << "deep.tmx";

    // JSON's parser refuses documents nested deeper than it reads; this is
    // well within that.
    QJsonObject map = ParseObject(ReadAll(maps_ + "/level-03.tmj"));
    QJsonObject tileLayer = map["layers"].toArray()[0].toObject();
    tileLayer["data"] = gids;
    // Every group adds two levels of JSON nesting, its object and its layers array, so 400 groups
    // make 800.
    map["layers"] = NestedJsonGroups(400, tileLayer);
    QTest::newRow("JSON, 400 groups deep") << Serialise(map) << "deep.tmj";
}

void TestCliTiled::layersInDeeplyNestedGroupsAreRead()
{
    QFETCH(QByteArray, map);
    QFETCH(QString, name);
    // There is no tilesets folder beside this map, unlike the exported ones, so the test also
    // shows that the import does not need the tileset file, only the reference to it.
    ImportBringsBackOnly(3, folder_.Write(name, map), QStringLiteral("nested.smc"));
}

// Starts without a GUI application, so the tests need no display; QImage works without one.
QTEST_GUILESS_MAIN(TestCliTiled)
#include "test_cli_tiled.moc"
