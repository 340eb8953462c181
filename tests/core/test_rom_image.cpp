// ROM image check, level load and in-place save, on synthetic images.

#include "core/level/rom_image.h"
#include "support/rom_image_race.h"
#include "support/synthetic_rom.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(kelvarin::RomCheckResult)
Q_DECLARE_METATYPE(kelvarin::RomImageChanged::When)

namespace {

enum class Fixture { File, Directory, Fifo, Missing };

Bytes WithTitle(Bytes rom, std::string_view title)
{
    OverwriteTitle(rom, title);
    return rom;
}

Bytes Resized(Bytes bytes, std::size_t size)
{
    bytes.resize(size, 0x5A);
    return bytes;
}

fs::path PathIn(const QTemporaryDir& dir, const char* name)
{
    return fs::path(dir.path().toStdString()) / fs::path(reinterpret_cast<const char8_t*>(name));
}

// Cuts the file short or lengthens it, keeping the bytes it still has.
void ResizeFile(const fs::path& path, std::size_t size)
{
    fs::resize_file(path, size);
}

// Runs the work and gives the RomImageChanged it throws; fails the test if it
// throws nothing or something else.
template <class Work>
std::optional<RomImageChanged> ChangedFailure(Work&& work)
{
    try {
        work();
    } catch (const RomImageChanged& changed) {
        return changed;
    } catch (const std::exception& other) {
        qWarning("another failure: %s", other.what());
        return std::nullopt;
    }
    qWarning("no failure");
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(Fixture)

class TestRomImage : public QObject {
    Q_OBJECT

private slots:
    void checkRomImage_data();
    void checkRomImage();
    void checkOfMissingPathLeavesNoFileBehind();
    void checkOfFifoReturnsWithoutBlocking();

    void loadReadsTheBlockInFileOrder();
    void loadFailureLeavesGridUnchanged_data();
    void loadFailureLeavesGridUnchanged();
    void loadOfVanishedFileFailsWithTheSystemsReason();
    void loadOfFileChangedWhileReadFails_data();
    void loadOfFileChangedWhileReadFails();

    void saveStraightBackIsByteIdentical();
    void changedCellChangesExactlyItsOffset_data();
    void changedCellChangesExactlyItsOffset();
    void saveRefusesFileThatChangedLength_data();
    void saveRefusesFileThatChangedLength();
    void saveIntoFileChangedDuringTheSaveFails_data();
    void saveIntoFileChangedDuringTheSaveFails();
    void saveIntoFileLeftAloneDuringTheSaveWorks();
    void saveIntoMissingFileFailsAndCreatesNothing();
};

void TestRomImage::checkRomImage_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<RomCheckResult>("expected");
    QTest::addColumn<quint64>("size");

    const Bytes rom = MakeSyntheticRom(7);
    using enum RomCheckResult;
    auto file = [](const char* tag, Bytes bytes, RomCheckResult expected, quint64 size,
                   const char* name = "image.smc") {
        QTest::newRow(tag) << Fixture::File << std::move(bytes) << QByteArray(name) << expected << size;
    };
    file("empty file", {}, RomWrongSize, 0);
    file("headerless 524,288", Resized(rom, 524288), RomWrongSize, 524288);
    file("one byte short", Resized(rom, 524799), RomWrongSize, 524799);
    file("one byte long", Resized(rom, 524801), RomWrongSize, 524801);
    file("long file with the title in place", Resized(rom, 1048576), RomWrongSize, 1048576);
    file("title in small letters", WithTitle(rom, "sfc panic in nakayosi"), RomWrongTitle, 524800);
    file("NUL inside the title", WithTitle(rom, std::string_view("SFC PANIC\0IN NAKAYOSI", 21)), RomWrongTitle,
         524800);
    file("last title byte differs", WithTitle(rom, "SFC PANIC IN NAKAYOSJ"), RomWrongTitle, 524800);
    file("right title, random elsewhere", rom, RomRecognised, 524800);
    file("another random image", MakeSyntheticRom(99), RomRecognised, 524800);
    file("non-ASCII file name", rom, RomRecognised, 524800, "パニック・ÄÖÜ.smc");
    QTest::newRow("directory") << Fixture::Directory << Bytes{} << QByteArray("dir") << RomNotRegularFile
                               << quint64(0);
    QTest::newRow("missing path") << Fixture::Missing << Bytes{} << QByteArray("nothing.smc") << RomNotFound
                                  << quint64(0);
    QTest::newRow("missing directory in path")
        << Fixture::Missing << Bytes{} << QByteArray("no-dir/nothing.smc") << RomNotFound << quint64(0);
}

void TestRomImage::checkRomImage()
{
    QFETCH(Fixture, fixture);
    QFETCH(Bytes, content);
    QFETCH(QByteArray, fileName);
    QFETCH(RomCheckResult, expected);
    QFETCH(quint64, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const fs::path path = PathIn(dir, fileName.constData());
    if (fixture == Fixture::File)
        WriteFileBytes(path, content);
    else if (fixture == Fixture::Directory)
        fs::create_directory(path);

    const RomCheck check = InspectRomImage(path);
    QCOMPARE(check.result, expected);
    QCOMPARE(check.size, size);
    QCOMPARE(CheckRomImage(path), expected);
}

void TestRomImage::checkOfMissingPathLeavesNoFileBehind()
{
    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "absent.smc");
    QCOMPARE(CheckRomImage(path), RomCheckResult::RomNotFound);
    QVERIFY(!fs::exists(path));
}

void TestRomImage::checkOfFifoReturnsWithoutBlocking()
{
#ifdef _WIN32
    QSKIP("no FIFOs in the file system here");
#else
    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "pipe");
    QCOMPARE(::mkfifo(path.c_str(), 0600), 0);

    auto check = std::async(std::launch::async, [&] { return CheckRomImage(path); });
    const bool returned = check.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!returned) {
        // Release the blocked open so the test can end and report the fault.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    QVERIFY2(returned, "checking a FIFO blocked");
    QCOMPARE(check.get(), RomCheckResult::RomNotRegularFile);
#endif
}

void TestRomImage::loadReadsTheBlockInFileOrder()
{
    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "ロム.smc");
    const LevelGrid expected = RandomLevelGrid(3);
    const Bytes rom = MakeSyntheticRom(expected, 11);
    WriteFileBytes(path, rom);

    LevelGrid grid;
    LoadLevels(path, grid);

    QVERIFY(grid == expected);
    QCOMPARE(grid(1, {TileRow{0}, TileColumn{0}}), rom[211727]);
    QCOMPARE(grid(38, {TileRow{10}, TileColumn{12}}), rom[217160]);
    QCOMPARE(grid(0, {TileRow{1}, TileColumn{0}}), rom[211597]);
}

void TestRomImage::loadFailureLeavesGridUnchanged_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<std::size_t>("size");
    QTest::addColumn<RomCheckResult>("found");

    using enum RomCheckResult;
    QTest::newRow("file shrank inside the level block") << Fixture::File << std::size_t(212000) << RomWrongSize;
    QTest::newRow("file shrank before the level block") << Fixture::File << std::size_t(1000) << RomWrongSize;
    QTest::newRow("file emptied") << Fixture::File << std::size_t(0) << RomWrongSize;
    QTest::newRow("file grew") << Fixture::File << std::size_t(524801) << RomWrongSize;
    QTest::newRow("directory") << Fixture::Directory << std::size_t(0) << RomNotRegularFile;
#ifndef _WIN32
    QTest::newRow("FIFO") << Fixture::Fifo << std::size_t(0) << RomNotRegularFile;
#endif
}

void TestRomImage::loadFailureLeavesGridUnchanged()
{
    QFETCH(Fixture, fixture);
    QFETCH(std::size_t, size);
    QFETCH(RomCheckResult, found);

    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "image.smc");
    if (fixture == Fixture::File)
        WriteFileBytes(path, Resized(MakeSyntheticRom(RandomLevelGrid(5)), size));
    else if (fixture == Fixture::Directory)
        fs::create_directory(path);
#ifndef _WIN32
    else if (fixture == Fixture::Fifo)
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
#endif

    LevelGrid grid = RandomLevelGrid(8);
    const LevelGrid before = grid;
    const auto changed = ChangedFailure([&] { LoadLevels(path, grid); });
    QVERIFY(changed);
    QCOMPARE(changed->when(), RomImageChanged::When::BeforeUse);
    QCOMPARE(changed->found(), found);
    QCOMPARE(changed->size(), quint64(size));
    QVERIFY(grid == before);
}

void TestRomImage::loadOfVanishedFileFailsWithTheSystemsReason()
{
    QTemporaryDir dir;
    LevelGrid grid = RandomLevelGrid(8);
    const LevelGrid before = grid;
    try {
        LoadLevels(PathIn(dir, "absent.smc"), grid);
        QFAIL("loading a missing file reported success");
    } catch (const std::system_error& error) {
        QCOMPARE(error.code(), std::make_error_code(std::errc::no_such_file_or_directory));
    }
    QVERIFY(grid == before);
}

void TestRomImage::loadOfFileChangedWhileReadFails_data()
{
    QTest::addColumn<std::size_t>("size");
    QTest::newRow("cut short inside the level block") << std::size_t(212000);
    QTest::newRow("cut short before the level block") << std::size_t(10);
    QTest::newRow("cut short behind the level block") << std::size_t(300000);
    QTest::newRow("lengthened by one byte") << std::size_t(524801);
}

void TestRomImage::loadOfFileChangedWhileReadFails()
{
    QFETCH(std::size_t, size);

    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "image.smc");
    WriteFileBytes(path, MakeSyntheticRom(RandomLevelGrid(5)));
    RomImageRace race(RomImageRace::Moment::LengthTested, [size](const fs::path& file) { ResizeFile(file, size); });

    LevelGrid grid = RandomLevelGrid(8);
    const LevelGrid before = grid;
    const auto changed = ChangedFailure([&] { LoadLevels(path, grid); });
    QCOMPARE(race.runs(), 1);
    QVERIFY(changed);
    QCOMPARE(changed->when(), RomImageChanged::When::DuringLoad);
    QCOMPARE(changed->found(), RomCheckResult::RomWrongSize);
    QCOMPARE(changed->size(), quint64(size));
    QVERIFY(grid == before);
}

void TestRomImage::saveStraightBackIsByteIdentical()
{
    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "Ünïcode dir/image.smc");
    fs::create_directories(path.parent_path());
    const Bytes original = MakeSyntheticRom(21);
    WriteFileBytes(path, original);

    LevelGrid grid;
    LoadLevels(path, grid);
    SaveLevels(path, grid);

    QVERIFY(ReadFileBytes(path) == original);
}

void TestRomImage::changedCellChangesExactlyItsOffset_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<std::size_t>("offset");
    QTest::newRow("first byte of the block") << 0 << 0 << 0 << std::size_t(211584);
    QTest::newRow("level 0, row 1") << 0 << 1 << 0 << std::size_t(211597);
    QTest::newRow("level 1, top left") << 1 << 0 << 0 << std::size_t(211727);
    QTest::newRow("level 38, top left") << 38 << 0 << 0 << std::size_t(217018);
    QTest::newRow("last byte of the block") << 38 << 10 << 12 << std::size_t(217160);
    QTest::newRow("middle") << 19 << 5 << 7 << std::size_t(211584 + 19 * 143 + 5 * 13 + 7);
}

void TestRomImage::changedCellChangesExactlyItsOffset()
{
    QFETCH(int, level);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(std::size_t, offset);

    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "image.smc");
    const Bytes original = MakeSyntheticRom(31);
    WriteFileBytes(path, original);

    LevelGrid grid;
    LoadLevels(path, grid);
    grid(level, {TileRow{row}, TileColumn{column}}) = static_cast<ObjectNumber>(~grid(level, {TileRow{row}, TileColumn{column}}));
    SaveLevels(path, grid);

    const Bytes saved = ReadFileBytes(path);
    QCOMPARE(saved.size(), original.size());
    QCOMPARE(DifferingOffsets(original, saved), std::vector<std::size_t>{offset});
    QCOMPARE(saved[offset], grid(level, {TileRow{row}, TileColumn{column}}));
}

void TestRomImage::saveRefusesFileThatChangedLength_data()
{
    QTest::addColumn<std::size_t>("size");
    QTest::newRow("shrank to end inside the level block") << std::size_t(212000);
    QTest::newRow("shrank to end before the level block") << std::size_t(100000);
    QTest::newRow("shrank to empty") << std::size_t(0);
    QTest::newRow("grew by one byte") << std::size_t(524801);
}

void TestRomImage::saveRefusesFileThatChangedLength()
{
    QFETCH(std::size_t, size);

    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "image.smc");
    const Bytes changed = Resized(MakeSyntheticRom(41), size);
    WriteFileBytes(path, changed);

    const auto failure = ChangedFailure([&] { SaveLevels(path, RandomLevelGrid(9)); });
    QVERIFY(failure);
    QCOMPARE(failure->when(), RomImageChanged::When::BeforeUse);
    QCOMPARE(failure->found(), RomCheckResult::RomWrongSize);
    QCOMPARE(failure->size(), quint64(size));
    QVERIFY(ReadFileBytes(path) == changed);
}

void TestRomImage::saveIntoFileChangedDuringTheSaveFails_data()
{
    QTest::addColumn<std::size_t>("cutTo");
    QTest::addColumn<quint64>("sizeAfter");
    // The write puts the block back at its offset, so a file cut short before
    // the block's end ends with it (217,161 bytes) and has zeros in the gap.
    QTest::newRow("cut to empty") << std::size_t(0) << quint64(217161);
    QTest::newRow("cut short before the level block") << std::size_t(1000) << quint64(217161);
    QTest::newRow("cut short inside the level block") << std::size_t(212000) << quint64(217161);
    QTest::newRow("cut short behind the level block") << std::size_t(300000) << quint64(300000);
    QTest::newRow("lengthened by one byte") << std::size_t(524801) << quint64(524801);
}

void TestRomImage::saveIntoFileChangedDuringTheSaveFails()
{
    QFETCH(std::size_t, cutTo);
    QFETCH(quint64, sizeAfter);

    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "image.smc");
    WriteFileBytes(path, MakeSyntheticRom(41));
    RomImageRace race(RomImageRace::Moment::LengthTested, [cutTo](const fs::path& file) { ResizeFile(file, cutTo); });

    const auto failure = ChangedFailure([&] { SaveLevels(path, RandomLevelGrid(9)); });
    QCOMPARE(race.runs(), 1);
    QVERIFY(failure);
    QCOMPARE(failure->when(), RomImageChanged::When::DuringSave);
    QCOMPARE(failure->found(), RomCheckResult::RomWrongSize);
    QCOMPARE(failure->size(), sizeAfter);
    QCOMPARE(quint64(fs::file_size(path)), sizeAfter);
    const QString text = QString::fromUtf8(failure->what());
    QVERIFY2(text.contains(QStringLiteral("no longer a ROM image")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("nvalid argument")), qPrintable(text));
}

void TestRomImage::saveIntoFileLeftAloneDuringTheSaveWorks()
{
    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "image.smc");
    WriteFileBytes(path, MakeSyntheticRom(41));
    const LevelGrid levels = RandomLevelGrid(9);
    // The moment comes, and the file keeps its length.
    RomImageRace race(RomImageRace::Moment::LengthTested, [](const fs::path& file) { ResizeFile(file, 524800); });

    SaveLevels(path, levels);

    QCOMPARE(race.runs(), 1);
    QCOMPARE(ReadFileBytes(path), MakeSyntheticRom(levels, 41));
}

void TestRomImage::saveIntoMissingFileFailsAndCreatesNothing()
{
    QTemporaryDir dir;
    const fs::path path = PathIn(dir, "absent.smc");
    try {
        SaveLevels(path, LevelGrid{});
        QFAIL("saving into a missing file reported success");
    } catch (const std::system_error& error) {
        QCOMPARE(error.code(), std::make_error_code(std::errc::no_such_file_or_directory));
    }
    QVERIFY(!fs::exists(path));
}

QTEST_GUILESS_MAIN(TestRomImage)
#include "test_rom_image.moc"
