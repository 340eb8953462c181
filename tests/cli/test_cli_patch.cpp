// patch and apply through the built tool: byte-identical round trips for IPS
// and BPS, refusals of patches that are damaged, foreign or reach too far, and
// of outputs that would replace an input.

#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/crc32.h"
#include "cli_runner.h"
#include "core/level/rom_image.h"
#include "support/bps_writer.h"
#include "core/windows_api.h"
#include "qt_common/file_paths.h"

#include <QtTest>

#include <filesystem>

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

namespace {

// In an image with its copier header, the block these names speak of runs from file offset 211,584
// to 217,160: 39 levels of 11 rows by 13 columns, one byte a cell, 5,577 bytes.
enum class Edit { None, OneCell, FirstByteOfBlock, LastByteOfBlock, ManyLevels, WholeBlock };

// The grid comes in by value, so the caller keeps its unedited levels and can write both images
// from one grid.
LevelGrid Edited(LevelGrid grid, Edit edit)
{
    // XOR with a value other than zero changes the byte whatever it held, so a flipped cell is
    // sure to differ. A second flip of the same cell puts the old value back.
    auto flip = [&](int level, int row, int column) { grid(level, {TileRow{row}, TileColumn{column}}) ^= 0x5A; };
    switch (edit) {
    case Edit::None: break;
    case Edit::OneCell: flip(1, 0, 0); break;
    case Edit::FirstByteOfBlock: flip(0, 0, 0); break;
    // Level 38, row 10, column 12 is byte 38 * 143 + 142 = 5,576 of the block, counted from 0, and
    // so its last.
    case Edit::LastByteOfBlock: flip(38, 10, 12); break;
    case Edit::ManyLevels:
        for (int level = 0; level < kLevelCount; ++level) {
            // The cell wanders with the level: level 12 flips row 1, column 60 % 13 = 8. The patch
            // gets many separate places to record.
            flip(level, level % kRowCount, (level * 5) % kColumnCount);
            // Level 27 meets its own single cell in this run: row 27 % 11 = 5, column 135 % 13 =
            // 5. The second flip restores that cell, so the level differs in columns 2 to 4 and 6
            // to 8.
            if (level % 3 == 0) // some levels with a run of cells
                for (int column = 2; column < 9; ++column)
                    flip(level, 5, column);
        }
        break;
    case Edit::WholeBlock:
        // The seed must stay different from those the tests give their originals, or this edit
        // would change nothing.
        grid = RandomLevelGrid(99);
        break;
    }
    return grid;
}

// Eight digits with leading zeros and capital letters, so 0x1A2B gives 00001A2B. The tool's
// message is compared letter by letter, so the form matters.
QString Hex(std::uint32_t crc) { return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper(); }

// The size is passed along because the bytes may hold zeros, where a plain C string would end. The
// result is a copy and does not depend on the life of `bytes`.
QByteArray Chars(const Bytes& bytes) { return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())); }

// Makes `link` a symbolic link to `target`; false where the system makes none.
// Windows makes them only with a privilege or in its developer mode (and the
// C++ library there makes none at all); elsewhere a failure is the test's.
bool MakeSymbolicLink(const QString& target, const QString& link)
{
#ifdef _WIN32
    ::CreateSymbolicLinkW(qt_common::ToFilesystemPath(link).c_str(), qt_common::ToFilesystemPath(target).c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    // What stands on the disk decides here, not the return value of the call above.
    return QFileInfo(link).isSymLink();
#else
    // This overload takes no error code and throws when the link cannot be made, so this branch
    // does not return false. It wants the target first, where the Windows call wants the link
    // first.
    fs::create_symlink(qt_common::ToFilesystemPath(target), qt_common::ToFilesystemPath(link));
    return true;
#endif
}

} // namespace

// Lets Edit travel through the QVariant-based test table. The macro specialises a template of Qt's
// global namespace, so it stands outside the anonymous one.
Q_DECLARE_METATYPE(Edit)

class TestCliPatch : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a table by its name: it runs the function ending in _data first, then the test
    // of the same name once for each row. Rename the two together.
    void patchThenApplyGivesTheEditedImage_data();
    void patchThenApplyGivesTheEditedImage();
    void oneEditMakesTheSmallestIpsPatch();
    void bpsPatchCarriesTheCrcsOfSourceAndTarget();
    void patchRefusesChangesOutsideTheLevelBlock_data();
    void patchRefusesChangesOutsideTheLevelBlock();
    void patchRefusesFilesThatAreNotTheGame();
    void applyRefusesBadPatches_data();
    void applyRefusesBadPatches();
    void outputMayNeverBeAnInput_data();
    void outputMayNeverBeAnInput();
    void applyReplacesAnExistingOutputWhole();
};

void TestCliPatch::patchThenApplyGivesTheEditedImage_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<Edit>("edit");
    // The output's extension selects the patch format; the capital IPS rows ask that its case make
    // no difference.
    for (const char* extension : {"ips", "bps", "IPS"}) {
        QTest::addRow("%s no edit", extension) << extension << Edit::None;
        QTest::addRow("%s one cell", extension) << extension << Edit::OneCell;
        QTest::addRow("%s first byte of the block", extension) << extension << Edit::FirstByteOfBlock;
        QTest::addRow("%s last byte of the block", extension) << extension << Edit::LastByteOfBlock;
        QTest::addRow("%s edits over many levels", extension) << extension << Edit::ManyLevels;
        QTest::addRow("%s the whole block", extension) << extension << Edit::WholeBlock;
    }
}

void TestCliPatch::patchThenApplyGivesTheEditedImage()
{
    QFETCH(QString, extension);
    QFETCH(Edit, edit);

    CliFolder folder;
    const LevelGrid levels = RandomLevelGrid(51);
    const QString original = folder.WriteRom("original.sfc", levels, 3);
    // Both images get the same last argument, 3, so they differ in their levels alone. Images that
    // also differed elsewhere would be refused by patch.
    const QString edited = folder.WriteRom("edited.sfc", Edited(levels, edit), 3);
    const Bytes originalBytes = folder.Read("original.sfc");
    const Bytes editedBytes = folder.Read("edited.sfc");
    const QString patch = folder.Path("levels." + extension);

    const CliRun made = RunCli({"patch", original, edited, "-o", patch});
    // Equal levels are no error: the warning goes to standard error, the exit code stays 0, and
    // the patch is still written, since the apply step below reads it.
    const QString warning = edit == Edit::None ? "kelvarin-cli: " + edited + ": warning: holds the same levels as "
                                                     + original + "; the patch changes nothing\n"
                                               : QString();
    QCOMPARE(made.err, warning);
    QCOMPARE(made.out, QString());
    QCOMPARE(made.exitCode, 0);
    // Both "ips" and "IPS" come here. Without a record, an IPS patch is its 5-byte header followed
    // directly by its 3-byte end marker.
    if (edit == Edit::None && extension != "bps")
        QVERIFY(folder.Read("levels." + extension) == Bytes({'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));

    const QString out = folder.Path("out.sfc");
    const CliRun applied = RunCli({"apply", original, patch, "-o", out});
    QCOMPARE(applied.err, QString());
    QCOMPARE(applied.out, QString());
    QCOMPARE(applied.exitCode, 0);
    // The files are compared whole, so the copier header and the bytes around the level block must
    // come through as well.
    QVERIFY(folder.Read("out.sfc") == editedBytes);
    QVERIFY(folder.Read("original.sfc") == originalBytes);
}

void TestCliPatch::oneEditMakesTheSmallestIpsPatch()
{
    CliFolder folder;
    LevelGrid levels;
    const QString original = folder.WriteRom("original.sfc", levels, 4);
    // Level 1 starts one level, 143 bytes, into the block: 211,584 + 143 = 211,727.
    levels(1, {TileRow{0}, TileColumn{0}}) = 0x99; // offset 211,727 = 0x033B0F
    const QString edited = folder.WriteRom("edited.sfc", levels, 4);

    QCOMPARE(RunCli({"patch", original, edited, "-o", folder.Path("p.ips")}).exitCode, 0);
    // One record stands between header and end marker: a three-byte offset, a two-byte length of
    // 1, both with the high byte first, then the new byte. That makes 5 + 3 + 2 + 1 + 3 = 14
    // bytes.
    const Bytes expected{'P', 'A', 'T', 'C', 'H', 0x03, 0x3B, 0x0F, 0x00, 0x01, 0x99, 'E', 'O', 'F'};
    QVERIFY(folder.Read("p.ips") == expected);
}

void TestCliPatch::bpsPatchCarriesTheCrcsOfSourceAndTarget()
{
    CliFolder folder;
    const LevelGrid levels = RandomLevelGrid(52);
    const QString original = folder.WriteRom("original.sfc", levels, 5);
    const QString edited = folder.WriteRom("edited.sfc", Edited(levels, Edit::ManyLevels), 5);
    QCOMPARE(RunCli({"patch", original, edited, "-o", folder.Path("p.bps")}).exitCode, 0);

    const Bytes patch = folder.Read("p.bps");
    // Reads four bytes with the low byte first: 78 56 34 12 gives 0x12345678. They are made 32-bit
    // unsigned before the shift, so a high byte of 0x80 or more does not run into the sign of an
    // int.
    auto crcAt = [&](std::size_t at) {
        return std::uint32_t{patch[at]} | std::uint32_t{patch[at + 1]} << 8 | std::uint32_t{patch[at + 2]} << 16
               | std::uint32_t{patch[at + 3]} << 24;
    };
    // Four bytes of marker and twelve of CRCs are the least the reads below touch. QVERIFY leaves
    // the function when it fails, so size() - 12 cannot wrap below zero.
    QVERIFY(patch.size() > 16);
    QCOMPARE(Chars(Bytes(patch.begin(), patch.begin() + 4)), QByteArray("BPS1"));
    // Made against the image without its copier header, as the common patchers do.
    const Bytes originalBytes = folder.Read("original.sfc");
    const Bytes editedBytes = folder.Read("edited.sfc");
    // A BPS patch ends in three CRC32s: source, target, then the patch itself. The first two are
    // taken here from byte 512 on, past the copier header.
    QCOMPARE(crcAt(patch.size() - 12), patch::Crc32(std::span(originalBytes).subspan(512)));
    QCOMPARE(crcAt(patch.size() - 8), patch::Crc32(std::span(editedBytes).subspan(512)));
    // The last CRC covers everything before it, the other two CRCs included, but not its own four
    // bytes.
    QCOMPARE(crcAt(patch.size() - 4), patch::Crc32(std::span(patch).first(patch.size() - 4)));
}

void TestCliPatch::patchRefusesChangesOutsideTheLevelBlock_data()
{
    // Offsets count from the start of the file, copier header included, and the expected text
    // gives them in hexadecimal: 211,583 is 0x33A7F, one byte short of the block.
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<QString>("where");
    QTest::newRow("copier header") << QList<qint64>{0} << "0x0 (1 byte in all)";
    QTest::newRow("last byte of the copier header") << QList<qint64>{511} << "0x1FF (1 byte in all)";
    QTest::newRow("just before the block") << QList<qint64>{211583} << "0x33A7F (1 byte in all)";
    QTest::newRow("just after the block") << QList<qint64>{217161} << "0x35049 (1 byte in all)";
    QTest::newRow("last byte of the file") << QList<qint64>{524799} << "0x801FF (1 byte in all)";
    // The lowest offset is reported, not the first in the list: 40,000 is 0x9C40. Offset 211,600
    // lies in the block, so three of the four changes count.
    QTest::newRow("several, one in the block") << QList<qint64>{300000, 211600, 40000, 524000}
                                               << "0x9C40 (3 bytes in all)";
}

void TestCliPatch::patchRefusesChangesOutsideTheLevelBlock()
{
    QFETCH(QList<qint64>, offsets);
    QFETCH(QString, where);

    CliFolder folder;
    Bytes rom = MakeSyntheticRom(RandomLevelGrid(53), 6);
    const QString original = folder.Write("original.sfc", rom);
    // XOR with 0xFF is sure to change the byte. An offset listed twice would cancel itself out.
    for (qint64 offset : offsets)
        rom[std::size_t(offset)] ^= 0xFF;
    const QString edited = folder.Write("edited.sfc", rom);

    const bool inHeader = offsets.size() == 1 && offsets.first() < 512;
    // IPS and --exact BPS patches cover the file with its copier header; a plain BPS patch leaves
    // the header out. A change in the header therefore gets two refusals and one warning.
    for (const char* name : {"p.ips", "p.bps", "exact.bps"}) {
        QStringList arguments{"patch", original, edited, "-o", folder.Path(name)};
        if (QByteArray(name) == "exact.bps")
            arguments << "--exact";
        const CliRun run = RunCli(arguments);
        if (inHeader && QByteArray(name) == "p.bps") {
            // The copier header is no part of a BPS made against the headerless image.
            QCOMPARE(run.err, "kelvarin-cli: " + edited + ": warning: holds the same levels as " + original
                                  + "; the patch changes nothing\n");
            QCOMPARE(run.exitCode, 0);
            continue;
        }
        QCOMPARE(run.err, "kelvarin-cli: " + edited + ": differs from " + original
                              + " outside the level block, first at offset " + where
                              + "; this tool makes level patches only\n");
        QCOMPARE(run.exitCode, 1);
        // A refused run must leave no output behind, not even an empty one.
        QVERIFY(!folder.Exists(name));
    }
}

void TestCliPatch::patchRefusesFilesThatAreNotTheGame()
{
    CliFolder folder;
    const QString original = folder.WriteRom("original.sfc", LevelGrid(), 7);
    Bytes headerless = MakeSyntheticRom(7);
    // 524,800 - 511 = 524,289 bytes: one too many for an image without its copier header, and 511
    // too few for one with it.
    headerless.erase(headerless.begin(), headerless.begin() + 511);
    const QString edited = folder.Write("short.sfc", headerless);

    const CliRun run = RunCli({"patch", original, edited, "-o", folder.Path("p.bps")});
    QCOMPARE(run.err, "kelvarin-cli: " + edited + ": not a ROM image of the game: wrong size (524289 bytes)\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!folder.Exists("p.bps"));
}

void TestCliPatch::applyRefusesBadPatches_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("reason");

    // A good BPS patch of the original used below, then damaged.
    const Bytes original = MakeSyntheticRom(RandomLevelGrid(54), 8);
    // Levels 54 and seed 8 must match what applyRefusesBadPatches writes as original.sfc.
    // Otherwise the patches below would belong to a different file and be refused for that
    // instead.
    const Bytes edited = MakeSyntheticRom(Edited(RandomLevelGrid(54), Edit::ManyLevels), 8);
    Bytes damaged = patch::MakeBpsPatch(original, edited);
    // One flipped bit is enough, since a CRC32 detects every single-bit change.
    damaged[damaged.size() / 2] ^= 0x04;
    QTest::newRow("BPS with a damaged byte") << Chars(damaged)
                                             << "the patch is damaged (its own CRC32 does not match)";

    // The synthetic image of seed 8 with these levels: CRC32s taken once from the files themselves.
    const Bytes another = MakeSyntheticRom(RandomLevelGrid(55), 8);
    // The patch is made from the whole image of 524,800 bytes. The message sets that against the
    // given file in both readings, without its copier header and whole, hence the two CRC32s of
    // `original`.
    QTest::newRow("BPS of another image")
        << Chars(patch::MakeBpsPatch(another, edited))
        << "the patch was made for a file of 524800 bytes with CRC32 " + Hex(patch::Crc32(another))
               + "; without its copier header this one has 524288 bytes with CRC32 "
               + Hex(patch::Crc32(std::span(original).subspan(512))) + ", and whole 524800 bytes with CRC32 "
               + Hex(patch::Crc32(original));

    // Copies the whole original and adds one byte. It carries the original's true CRC32, so the
    // refusal for a foreign file does not come before the one for the length.
    BpsWriter longer(original.size(), original.size() + 1);
    longer.SourceRead(original.size());
    longer.TargetRead(Bytes{0});
    QTest::newRow("BPS that lengthens the file")
        << Chars(longer.Finish(patch::Crc32(original), 0))
        << "the patch would change the file's length; only patches that keep it apply";

    // Offset 0x0801FF is 524,799, the last byte of the file, so the second of the two data bytes
    // falls outside. The message points to patch offset 5, where the record starts. The literal is
    // split before EOF because E would otherwise be read as part of the hex escape.
    QTest::newRow("IPS past the end") << QByteArray("PATCH\x08\x01\xFF\x00\x02\x01\x02" "EOF", 15)
                                      << "the patch writes past the end of the file (at patch offset 0x5)";
    // A complete record, byte 7 at offset 0x000200, and then nothing. The length 11 is given
    // because the data holds zero bytes.
    QTest::newRow("IPS without its end") << QByteArray("PATCH\x00\x02\x00\x00\x01\x07", 11)
                                         << "the IPS patch has no EOF marker";
    QTest::newRow("not a patch") << QByteArray("UPS1 is another format") << "neither an IPS nor a BPS patch";
    QTest::newRow("empty file") << QByteArray() << "neither an IPS nor a BPS patch";
}

void TestCliPatch::applyRefusesBadPatches()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, reason);

    CliFolder folder;
    const QString original = folder.WriteRom("original.sfc", RandomLevelGrid(54), 8);
    const Bytes before = folder.Read("original.sfc");
    // The name patch.bin tells nothing of the format, yet the reasons speak of IPS and BPS, so
    // apply has to go by the contents.
    const QString patchPath = folder.Write("patch.bin", patch);

    const CliRun run = RunCli({"apply", original, patchPath, "-o", folder.Path("out.sfc")});
    QCOMPARE(run.err, "kelvarin-cli: " + patchPath + ": " + reason + "\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!folder.Exists("out.sfc"));
    QVERIFY(folder.Read("original.sfc") == before);
}

void TestCliPatch::outputMayNeverBeAnInput_data()
{
    QTest::addColumn<QStringList>("arguments"); // {d}: the folder
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("input");
    QTest::newRow("apply onto ORIGINAL") << QStringList{"apply", "{d}/rom.sfc", "{d}/p.ips", "-o", "{d}/rom.sfc"}
                                         << "{d}/rom.sfc" << "{d}/rom.sfc";
    QTest::newRow("apply onto ORIGINAL by another path")
        << QStringList{"apply", "{d}/rom.sfc", "{d}/p.ips", "-o", "{d}/./sub/../rom.sfc"} << "{d}/./sub/../rom.sfc"
        << "{d}/rom.sfc";
    QTest::newRow("apply onto a symbolic link to ORIGINAL")
        << QStringList{"apply", "{d}/rom.sfc", "{d}/p.ips", "-o", "{d}/symlink.sfc"} << "{d}/symlink.sfc"
        << "{d}/rom.sfc";
    QTest::newRow("apply onto a hard link to ORIGINAL")
        << QStringList{"apply", "{d}/rom.sfc", "{d}/p.ips", "-o", "{d}/hardlink.sfc"} << "{d}/hardlink.sfc"
        << "{d}/rom.sfc";
    QTest::newRow("apply onto PATCH") << QStringList{"apply", "{d}/rom.sfc", "{d}/p.ips", "-o", "{d}/p.ips"}
                                      << "{d}/p.ips" << "{d}/p.ips";
    // The ROM image is called rom.ips here because patch takes the format from the output's name,
    // and the output has to be this very file.
    QTest::newRow("patch onto ORIGINAL") << QStringList{"patch", "{d}/rom.ips", "{d}/edited.sfc", "-o", "{d}/rom.ips"}
                                         << "{d}/rom.ips" << "{d}/rom.ips";
    // The output is a second name of the edited image, so comparing path texts would miss it. The
    // message still names the input as it was given.
    QTest::newRow("patch onto EDITED") << QStringList{"patch", "{d}/rom.sfc", "{d}/rom.ips", "-o", "{d}/hard.ips"}
                                       << "{d}/hard.ips" << "{d}/rom.ips";
}

void TestCliPatch::outputMayNeverBeAnInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, input);

    CliFolder folder;
    const LevelGrid levels = RandomLevelGrid(56);
    folder.WriteRom("rom.sfc", levels, 9);
    folder.WriteRom("rom.ips", Edited(levels, Edit::OneCell), 9); // a ROM image by an unlucky name
    folder.WriteRom("edited.sfc", Edited(levels, Edit::LastByteOfBlock), 9);
    QCOMPARE(RunCli({"patch", folder.Path("rom.sfc"), folder.Path("edited.sfc"), "-o", folder.Path("p.ips")}).exitCode,
             0);
    // The row with {d}/./sub/../rom.sfc passes through this folder, and POSIX systems resolve the
    // path only if it exists.
    QVERIFY(QDir(folder.path()).mkdir("sub"));
    const bool symlinked = MakeSymbolicLink(folder.Path("rom.sfc"), folder.Path("symlink.sfc"));
    // Only the row that writes to the link is skipped; the others do without it.
    if (!symlinked && output.contains("symlink"))
        QSKIP("this system makes no symbolic link here (Windows needs a privilege or its developer mode)");
    fs::create_hard_link(qt_common::ToFilesystemPath(folder.Path("rom.sfc")), qt_common::ToFilesystemPath(folder.Path("hardlink.sfc")));
    fs::create_hard_link(qt_common::ToFilesystemPath(folder.Path("rom.ips")), qt_common::ToFilesystemPath(folder.Path("hard.ips")));
    // Read after the setup and before the run, so the checks below show whether the refused
    // command touched an input.
    const Bytes rom = folder.Read("rom.sfc");
    const Bytes romIps = folder.Read("rom.ips");
    const Bytes patch = folder.Read("p.ips");

    const CliRun run = RunCli(folder.Expand(arguments));
    QCOMPARE(run.err, folder.Expand("kelvarin-cli: " + output + ": is the same file as the input " + input
                                    + "; choose another output file\n"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(folder.Read("rom.sfc") == rom);
    QVERIFY(folder.Read("rom.ips") == romIps);
    QVERIFY(folder.Read("p.ips") == patch);
    // The link must still be a link: writing a new file over its name would leave rom.sfc intact
    // and yet destroy it.
    QVERIFY(!symlinked || QFileInfo(folder.Path("symlink.sfc")).isSymLink());
}

void TestCliPatch::applyReplacesAnExistingOutputWhole()
{
    CliFolder folder;
    const LevelGrid levels = RandomLevelGrid(57);
    const QString original = folder.WriteRom("original.sfc", levels, 10);
    const QString edited = folder.WriteRom("edited.sfc", Edited(levels, Edit::OneCell), 10);
    // An output written over without being cut short would keep 600,000 - 524,800 = 75,200 old
    // bytes at its end, and the comparison below would fail.
    const QString out = folder.Write("out.sfc", RandomBytes(600000, 11)); // longer than a ROM image
    QCOMPARE(RunCli({"patch", original, edited, "-o", folder.Path("p.bps")}).exitCode, 0);

    const CliRun run = RunCli({"apply", original, folder.Path("p.bps"), "-o", out});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(folder.Read("out.sfc") == folder.Read("edited.sfc"));
}

QTEST_GUILESS_MAIN(TestCliPatch)
#include "test_cli_patch.moc"
