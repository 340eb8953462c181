// A table of runs of the built tool on synthetic images: exact standard
// output, exact error output and exit status; and the help of every command.

#include "cli_runner.h"
#include "core/level/rom_image.h"
#include "support/picture_folder.h"

#include <QImage>
#include <QtTest>

#include <kelvarin/version.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// The last line gets its newline too, and an empty string in the list makes a blank line, as
// between two exported levels.
QString Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

// Rows of 13 cells. A level has 11 rows, so an expected export combines calls whose counts, with
// the rows written out, add up to 11.
QStringList ZeroRows(int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << ExportRow({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return rows;
}

// %1 stands twice in the pattern and arg() fills both. Usage("diff", "missing ROM_B") gives
// "kelvarin-cli diff: missing ROM_B (see 'kelvarin-cli diff --help')"; an empty command stands for
// the tool itself.
QString Usage(const QString& command, const QString& message)
{
    const QString program = command.isEmpty() ? QStringLiteral("kelvarin-cli") : "kelvarin-cli " + command;
    return QStringLiteral("%1: %2 (see '%1 --help')\n").arg(program, message);
}

} // namespace

class TestCliRuns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void runs_data();
    void runs();
    void everyCommandExplainsItself_data();
    void everyCommandExplainsItself();
    void exportToAFileWritesWhatItPrints();
    void exportRefusesToWriteOverItsRom();
    void everyCommandWorksOnAnyPath_data();
    void everyCommandWorksOnAnyPath();
#ifndef _WIN32
    void outputKeepsItsModeAndItsLink_data();
    void outputKeepsItsModeAndItsLink();
    void outputsTakeTheUmask_data();
    void outputsTakeTheUmask();
    void mapsGoIntoAndComeFromAFolderNamedByBytes();
#endif

private:
    // Shared by all tests of the class and filled once in initTestCase. Its images are inputs of
    // later tests, so a test that changes an image works on a copy in a folder of its own.
    CliFolder folder_;
    CliFolder pictures_;
};

void TestCliRuns::initTestCase()
{
    QVERIFY(folder_.isValid());
    WriteSolidPictures(pictures_.path());
    // The grid a stays all zero. The cells of b lie at the edges of what can be addressed: the
    // first level's first cell, the last cell of a level (row 10, column 12) with the largest byte
    // value, and the last level, 38. The diff and export rows below repeat these numbers.
    LevelGrid a;
    LevelGrid b;
    b(0, {TileRow{0}, TileColumn{0}}) = 5;
    b(5, {TileRow{10}, TileColumn{12}}) = 255;
    b(38, {TileRow{4}, TileColumn{3}}) = 17;
    LevelGrid c;
    c(12, {TileRow{7}, TileColumn{1}}) = 85;
    // The same last argument for all three keeps the rest of the images alike: the diff rows
    // between them expect differing cells and no bytes outside the level block.
    folder_.WriteRom("a.sfc", a, 1);
    folder_.WriteRom("b.sfc", b, 1);
    folder_.WriteRom("c.sfc", c, 1);
    folder_.Write("a-headerless.sfc", Headerless(MakeSyntheticRom(a, 1)));
    // a.sfc with bytes changed outside the level block: in the copier header,
    // in the cartridge image before the block and just after it.
    Bytes others = MakeSyntheticRom(b, 1);
    // XOR with 0xFF changes a byte whatever its value was, so these three offsets are sure to
    // differ. The image starts from the cells of b, so a diff against a.sfc has both kinds of
    // difference to report.
    for (std::size_t offset : {0x0, 0x9C40, 0x35049})
        others[offset] ^= 0xFF;
    folder_.Write("others.sfc", others);
    Bytes many = MakeSyntheticRom(a, 1);
    // Eight bytes, 0x100 to 0x107, all within the 512-byte copier header. That is more than the
    // diff lists by offset, so the row for this file sees the list cut short.
    for (std::size_t offset = 0x100; offset < 0x108; ++offset)
        many[offset] ^= 0x01;
    folder_.Write("many.sfc", many);
    // 524288 bytes is the size of a headerless image, so these random bytes get past the size
    // check and fail on the title.
    folder_.Write("short.bin", RandomBytes(524288, 3));
    // One byte more than a headered image: 524288 + 512 + 1.
    folder_.Write("long.bin", RandomBytes(524801, 3));
    Bytes lowerTitle = MakeSyntheticRom(4);
    // Right in size and wrong only in its title, which is written in lower case here.
    OverwriteTitle(lowerTitle, "sfc panic in nakayosi");
    folder_.Write("title.sfc", lowerTitle);
    // One byte and none at all: the messages say "1 byte" but "0 bytes".
    folder_.Write("one.bin", Bytes{0x42});
    folder_.Write("empty.bin", Bytes{});
#ifndef _WIN32
    // A plain open of a FIFO for reading waits for a writer, and no test opens the other end. The
    // rows that name it need the tool to tell that it is not a regular file without waiting on it.
    QCOMPARE(::mkfifo(QFile::encodeName(folder_.Path("pipe")).constData(), 0600), 0);
#endif
}

void TestCliRuns::runs_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 0 is success and 2 a command line that cannot be used. 1 is a failure with the files given,
    // except for diff, where 1 means that the images differ and an unusable file therefore gives
    // 2.
    QTest::addColumn<int>("exitCode");
    // In both output columns "{d}" stands for the test folder, as in the arguments; runs() expands
    // all three.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString none;
    // Major, minor and revision of the project's version, as the About box
    // shows it (1.0.1 for 1.0.0.1): the third field is left out.
    const QString versionLine =
        QStringLiteral("kelvarin-cli %1.%2.%3\n").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision);

    QTest::newRow("check recognised") << QStringList{"check", "{d}/a.sfc"} << 0
                                      << QStringLiteral("{d}/a.sfc: recognised (headered)\n") << none;
    // The headerless form counts as recognised, so the exit status is 0 although the line goes on
    // to explain how to add the header.
    QTest::newRow("check headerless")
        << QStringList{"check", "{d}/a-headerless.sfc"} << 0
        << QStringLiteral("{d}/a-headerless.sfc: recognised (headerless); the editor opens only the headered "
                          "image: add the 512-byte copier header with 'kelvarin-cli header add "
                          "{d}/a-headerless.sfc -o OUT'\n")
        << none;
    // A bad file does not end the run: the lines follow the order of the arguments, and the good
    // image after the bad ones is still reported. One bad file is enough for status 1. The
    // findings are the command's result, so they go to the standard output and the error output
    // stays empty.
    QTest::newRow("check every state")
        << QStringList{"check", "{d}/a.sfc", "{d}/short.bin", "{d}/long.bin", "{d}/title.sfc", "{d}/one.bin",
                       "{d}/missing.sfc", "{d}", "{d}/b.sfc"}
        << 1
        << Lines({"{d}/a.sfc: recognised (headered)", "{d}/short.bin: wrong title", "{d}/long.bin: wrong size (524801 bytes)",
                  "{d}/title.sfc: wrong title", "{d}/one.bin: wrong size (1 byte)", "{d}/missing.sfc: not found",
                  "{d}: not a file", "{d}/b.sfc: recognised (headered)"})
        << none;
    // Files that never were ROM images are told for what they are.
    QTest::newRow("check files that are no ROM images")
        << QStringList{"check", "{d}/empty.bin", "{d}/no-dir/x.sfc", "{d}/a.sfc/"} << 1
        << Lines({"{d}/empty.bin: wrong size (0 bytes)", "{d}/no-dir/x.sfc: not found", "{d}/a.sfc/: not found"})
        << none;
#ifndef _WIN32
    QTest::newRow("check a FIFO") << QStringList{"check", "{d}/pipe"} << 1 << QStringLiteral("{d}/pipe: not a file\n")
                                  << none;
    QTest::newRow("export from a FIFO") << QStringList{"export", "{d}/pipe", "--level", "0"} << 1 << none
                                        << "kelvarin-cli: {d}/pipe: not a file\n";
#endif

    // The only cell set in level 5 of b is in row 10, column 12: ten zero rows, then a row with
    // 255 in its thirteenth place.
    QTest::newRow("export one level")
        << QStringList{"export", "{d}/b.sfc", "--level", "5"} << 0
        << Lines(QStringList{"level 5 \"Stages 1-4, Round 6\""} + ZeroRows(10)
                 + QStringList{ExportRow({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255})})
        << none;
    // A lone "-" after -o must give the same text as no -o at all, and not a file of that name.
    QTest::newRow("export to -o -, the standard output")
        << QStringList{"export", "{d}/b.sfc", "--level", "5", "-o", "-"} << 0
        << Lines(QStringList{"level 5 \"Stages 1-4, Round 6\""} + ZeroRows(10)
                 + QStringList{ExportRow({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255})})
        << none;
    // Asked for as 38, 0, 38 and printed as 0, 38, with a blank line between the two. For level 38
    // the set cell is in row 4, column 3: four zero rows, the row with 17, six zero rows, 11 in
    // all.
    QTest::newRow("export levels in ascending order, once each")
        << QStringList{"export", "{d}/b.sfc", "--level", "38", "--level", "0", "--level", "38"} << 0
        << Lines(QStringList{"level 0 \"Stage 1, Round 1\"", ExportRow({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}
                 + ZeroRows(10) + QStringList{"", "level 38 \"Hidden battle F\""} + ZeroRows(4)
                 + QStringList{ExportRow({0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0})} + ZeroRows(6))
        << none;
    // The first number past the last level. It is refused as a wrong command line, status 2, just
    // like a word that is no number.
    QTest::newRow("export level 39") << QStringList{"export", "{d}/a.sfc", "--level", "39"} << 2 << none
                                     << Usage("export", "invalid level '39'; levels are 0 to 38");
    QTest::newRow("export level x") << QStringList{"export", "{d}/a.sfc", "--level", "x"} << 2 << none
                                    << Usage("export", "invalid level 'x'; levels are 0 to 38");
    QTest::newRow("export wrong title") << QStringList{"export", "{d}/title.sfc"} << 1 << none
                                        << "kelvarin-cli: {d}/title.sfc: not a ROM image of the game: wrong title\n";
    QTest::newRow("export wrong size")
        << QStringList{"export", "{d}/long.bin"} << 1 << none
        << "kelvarin-cli: {d}/long.bin: not a ROM image of the game: wrong size (524801 bytes)\n";
    // Export accepts the headerless size, so the complaint must be about the title and not about a
    // missing header.
    QTest::newRow("export headerless, wrong title")
        << QStringList{"export", "{d}/short.bin"} << 1 << none
        << "kelvarin-cli: {d}/short.bin: not a ROM image of the game: wrong title\n";
    QTest::newRow("export missing") << QStringList{"export", "{d}/missing.sfc"} << 1 << none
                                    << "kelvarin-cli: {d}/missing.sfc: not found\n";
    QTest::newRow("export to a folder") << QStringList{"export", "{d}/a.sfc", "-o", "{d}"} << 1 << none
                                        << "kelvarin-cli: {d}: is a directory; give -o a file name\n";
    QTest::newRow("export into a missing folder")
        << QStringList{"export", "{d}/a.sfc", "-o", "{d}/nowhere/x.txt"} << 1 << none
        << "kelvarin-cli: {d}/nowhere/x.txt: cannot be written (its directory does not exist)\n";
    QTest::newRow("export a folder") << QStringList{"export", "{d}"} << 1 << none
                                     << "kelvarin-cli: {d}: not a file\n";

    // One line for each cell, by level, with X the column and Y the row, counted from 0, and the
    // value in the first file before the arrow.
    QTest::newRow("diff")
        << QStringList{"diff", "{d}/a.sfc", "{d}/b.sfc"} << 1
        << Lines({"level 0 \"Stage 1, Round 1\" X=0 Y=0: 0 -> 5", "level 5 \"Stages 1-4, Round 6\" X=12 Y=10: 0 -> 255",
                  "level 38 \"Hidden battle F\" X=3 Y=4: 0 -> 17", "3 cells differ"})
        << none;
    // With the edited image first, the values read from it to the plain one: 85 -> 0. A single
    // cell also takes the singular form of the last line.
    QTest::newRow("diff one cell") << QStringList{"diff", "{d}/c.sfc", "{d}/a.sfc"} << 1
                                   << Lines({"level 12 \"Stage 3, Round 2\" X=1 Y=7: 85 -> 0", "1 cell differs"})
                                   << none;
    QTest::newRow("diff none") << QStringList{"diff", "{d}/a.sfc", "{d}/a.sfc"} << 0 << Lines({"0 cells differ"})
                               << none;
    // Same image, once with and once without the copier header: the header alone is no difference,
    // so the status is 0.
    QTest::newRow("diff of the two forms of one image")
        << QStringList{"diff", "{d}/a-headerless.sfc", "{d}/a.sfc"} << 0 << Lines({"0 cells differ"}) << none;
    // Cells and other bytes are counted apart. The offsets are those in the headered files, the
    // ones changed in initTestCase.
    QTest::newRow("diff of bytes outside the level block")
        << QStringList{"diff", "{d}/a.sfc", "{d}/others.sfc"} << 1
        << Lines({"level 0 \"Stage 1, Round 1\" X=0 Y=0: 0 -> 5", "level 5 \"Stages 1-4, Round 6\" X=12 Y=10: 0 -> 255",
                  "level 38 \"Hidden battle F\" X=3 Y=4: 0 -> 17", "3 cells differ",
                  "3 bytes outside the level block differ, at 0x0, 0x9C40, 0x35049"})
        << none;
    // The changed byte at 0x0 lies in the header, which the other file lacks, so two bytes remain.
    // Offsets now count from the start of the cartridge image, 0x200 less: 0x9C40 becomes 0x9A40
    // and 0x35049 becomes 0x34E49.
    QTest::newRow("diff of the header left out when one file has none")
        << QStringList{"diff", "{d}/a-headerless.sfc", "{d}/others.sfc"} << 1
        << Lines({"level 0 \"Stage 1, Round 1\" X=0 Y=0: 0 -> 5", "level 5 \"Stages 1-4, Round 6\" X=12 Y=10: 0 -> 255",
                  "level 38 \"Hidden battle F\" X=3 Y=4: 0 -> 17", "3 cells differ",
                  "2 bytes outside the level block differ, at 0x9A40, 0x34E49"})
        << none;
    // Status 1 although no cell differs. Five offsets are listed and "..." stands for the other
    // three, while the count still says 8.
    QTest::newRow("diff of only other bytes")
        << QStringList{"diff", "{d}/a.sfc", "{d}/many.sfc"} << 1
        << Lines({"0 cells differ", "8 bytes outside the level block differ, at 0x100, 0x101, 0x102, 0x103, 0x104, ..."})
        << none;
    QTest::newRow("diff refused") << QStringList{"diff", "{d}/a.sfc", "{d}/long.bin"} << 2 << none
                                  << "kelvarin-cli: {d}/long.bin: not a ROM image of the game: wrong size (524801 "
                                     "bytes)\n";
    QTest::newRow("diff of a missing file") << QStringList{"diff", "{d}/missing.sfc", "{d}/a.sfc"} << 2 << none
                                            << "kelvarin-cli: {d}/missing.sfc: not found\n";
    // Refused from the command line alone, with status 2.
    QTest::newRow("diff of the standard input twice") << QStringList{"diff", "-", "-"} << 2 << none
        << Usage("diff", "the standard input can be read only once: give - for one file only");
    QTest::newRow("diff one file") << QStringList{"diff", "{d}/a.sfc"} << 2 << none
                                   << Usage("diff", "missing ROM_B");
    QTest::newRow("diff three files") << QStringList{"diff", "{d}/a.sfc", "{d}/b.sfc", "{d}/c.sfc"} << 2 << none
                                      << Usage("diff", "unexpected argument '{d}/c.sfc'");

    QTest::newRow("check nothing") << QStringList{"check"} << 2 << none << Usage("check", "missing ROM");
    QTest::newRow("import without text") << QStringList{"import", "{d}/a.sfc"} << 2 << none
                                         << Usage("import", "missing TEXT");
    QTest::newRow("no command") << QStringList{} << 2 << none << Usage({}, "no command given");
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << none
                                     << Usage({}, "unknown command 'frobnicate'");
    QTest::newRow("unknown tool option") << QStringList{"--frob"} << 2 << none
                                         << Usage({}, "unknown option '--frob'");
    QTest::newRow("unknown command option") << QStringList{"export", "--frob", "{d}/a.sfc"} << 2 << none
                                            << Usage("export", "unknown option '--frob'");
    // The message names the option without the value attached to it.
    QTest::newRow("unknown option with a value") << QStringList{"export", "--frob=3", "{d}/a.sfc"} << 2 << none
                                                 << Usage("export", "unknown option '--frob'");
    QTest::newRow("unknown short option") << QStringList{"check", "-x", "{d}/a.sfc"} << 2 << none
                                          << Usage("check", "unknown option '-x'");
    QTest::newRow("option without its value") << QStringList{"export", "{d}/a.sfc", "-o"} << 2 << none
                                              << Usage("export", "missing value after '-o'");
    QTest::newRow("long option without its value") << QStringList{"export", "{d}/a.sfc", "--level"} << 2 << none
                                                   << Usage("export", "missing value after '--level'");
    // No ROM and no patch are given either; the value is what must be complained about, so options
    // are judged before missing arguments.
    QTest::newRow("value for an option without one") << QStringList{"apply", "--exact=yes"} << 2 << none
                                                     << Usage("apply", "unexpected value after '--exact'");

    QTest::newRow("render without level") << QStringList{"render", "{d}/a.sfc", "-o", "{d}/x.png"} << 2 << none
                                          << Usage("render", "missing --level N");
    QTest::newRow("render two levels")
        << QStringList{"render", "{d}/a.sfc", "--level", "1", "--level", "2", "-o", "{d}/x.png"} << 2 << none
        << Usage("render", "give --level once: render draws one level");
    QTest::newRow("render without output") << QStringList{"render", "{d}/a.sfc", "--level", "1"} << 2 << none
                                           << Usage("render", "missing -o FILE");
    QTest::newRow("render to no PNG") << QStringList{"render", "{d}/a.sfc", "--level", "1", "-o", "{d}/x.jpg"} << 2
                                      << none << Usage("render", "the picture's file name must end in .png");
    // No p.ips is made in the folder. Status 2 with this message shows that the output name is
    // checked before the patch is read, which would end with 1 for a missing file.
    QTest::newRow("apply to -o -") << QStringList{"apply", "{d}/a.sfc", "{d}/p.ips", "-o", "-"} << 2 << none
                                   << Usage("apply", "this command writes a file: give -o a file name, not -");
    QTest::newRow("import into -") << QStringList{"import", "-", "{d}/levels.txt"} << 2 << none
                                   << Usage("import", "import writes into the ROM image in place: give its file name, not -");
    // 0 here and 33 in the next row are the two numbers just outside the range of 1 to 32.
    QTest::newRow("render at scale 0")
        << QStringList{"render", "{d}/a.sfc", "--level", "1", "-o", "{d}/x.png", "--scale", "0"} << 2 << none
        << Usage("render", "invalid scale '0'; give a whole number from 1 to 32");
    QTest::newRow("render at scale 33")
        << QStringList{"render", "{d}/a.sfc", "--level", "1", "-o", "{d}/x.png", "--scale", "33"} << 2 << none
        << Usage("render", "invalid scale '33'; give a whole number from 1 to 32");
    // The command line itself is in order and the folder it names is missing, so the status is 1
    // and the message has no hint at the help.
    QTest::newRow("render from no picture folder")
        << QStringList{"render", "{d}/a.sfc", "--level", "1", "-o", "{d}/x.png", "--pictures", "{d}/nowhere"} << 1
        << none << "kelvarin-cli: {d}/nowhere: picture directory not found\n";

    QTest::newRow("patch to no patch name") << QStringList{"patch", "{d}/a.sfc", "{d}/b.sfc", "-o", "{d}/x.txt"}
                                            << 2 << none
                                            << Usage("patch", "the patch's file name must end in .ips or .bps");
    // The format usually follows from the ending of the file name. The standard output has no
    // name, so it must be given.
    QTest::newRow("patch to -o - without a format")
        << QStringList{"patch", "{d}/a.sfc", "{d}/b.sfc", "-o", "-"} << 2 << none
        << Usage("patch", "give --format ips or --format bps to write a patch to the standard output");
    // The format is checked even where the file name already ends in .ips.
    QTest::newRow("patch in an unknown format")
        << QStringList{"patch", "{d}/a.sfc", "{d}/b.sfc", "-o", "{d}/x.ips", "--format", "ups"} << 2 << none
        << Usage("patch", "invalid format 'ups'; give ips or bps");
    QTest::newRow("header with an unknown action") << QStringList{"header", "swap", "{d}/a.sfc", "-o", "{d}/x.sfc"}
                                                   << 2 << none << Usage("header", "unknown action 'swap'; give add or strip");
    QTest::newRow("header without output") << QStringList{"header", "add", "{d}/a-headerless.sfc"} << 2 << none
                                           << Usage("header", "missing -o FILE");
    // Whether the header is there can be told only from the file's content, so this is status 1
    // and not a wrong command line.
    QTest::newRow("header add to a headered image")
        << QStringList{"header", "add", "{d}/a.sfc", "-o", "{d}/x.sfc"} << 1 << none
        << "kelvarin-cli: {d}/a.sfc: already has the 512-byte copier header\n";
    QTest::newRow("header strip of a headerless image")
        << QStringList{"header", "strip", "{d}/a-headerless.sfc", "-o", "{d}/x.sfc"} << 1 << none
        << "kelvarin-cli: {d}/a-headerless.sfc: has no copier header to strip\n";
    QTest::newRow("header strip of another file")
        << QStringList{"header", "strip", "{d}/title.sfc", "-o", "{d}/x.sfc"} << 1 << none
        << "kelvarin-cli: {d}/title.sfc: not a ROM image of the game: wrong title\n";
    QTest::newRow("patch without output") << QStringList{"patch", "{d}/a.sfc", "{d}/b.sfc"} << 2 << none
                                          << Usage("patch", "missing -o FILE");
    QTest::newRow("apply without output") << QStringList{"apply", "{d}/a.sfc", "{d}/p.ips"} << 2 << none
                                          << Usage("apply", "missing -o FILE");
    // An empty name counts as no name: the same message as without -o.
    QTest::newRow("apply with an empty output") << QStringList{"apply", "{d}/a.sfc", "{d}/p.ips", "-o", ""} << 2
                                                << none << Usage("apply", "missing -o FILE");

    QTest::newRow("version") << QStringList{"--version"} << 0 << versionLine << none;
}

void TestCliRuns::runs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const CliRun run = RunCli(folder_.Expand(arguments));
    // The error output is compared first: when a run fails unexpectedly, the log then shows the
    // tool's own message and not just a different status.
    QCOMPARE(run.err, folder_.Expand(err));
    QCOMPARE(run.out, folder_.Expand(out));
    QCOMPARE(run.exitCode, exitCode);
}

void TestCliRuns::everyCommandExplainsItself_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("mentions");
    // The phrase with the newline ties the test to where the help text wraps. Rewording that
    // paragraph may move the break and has to be followed here.
    QTest::newRow("check") << "check" << QStringList{"ROM...", "recognised (headered)", "recognised\n(headerless)",
                                                     "wrong size", "wrong title"};
    QTest::newRow("export") << "export" << QStringList{"--level <N>", "--output <FILE>", "level N \"NAME\""};
    QTest::newRow("import") << "import" << QStringList{"ROM", "TEXT", "LINE:COLUMN", "nothing is written"};
    QTest::newRow("diff") << "diff" << QStringList{"ROM_A", "ROM_B", "X=column Y=row: a -> b"};
    // 208 x 176 is the size of a drawn level: 13 columns and 11 rows of 16 pixels.
    QTest::newRow("render") << "render" << QStringList{"--level <N>", "--pictures <DIR>", "--scale <K>", "208 x 176"};
    QTest::newRow("patch") << "patch" << QStringList{"ORIGINAL", "EDITED", ".ips", ".bps", "CRC32", "--exact",
                                                     "--format <F>", "headerless image"};
    QTest::newRow("apply") << "apply" << QStringList{"ORIGINAL", "PATCH", "--output <FILE>", "CRC32", "--exact"};
    QTest::newRow("header") << "header" << QStringList{"add|strip", "ROM", "--output <FILE>", "512-byte"};
}

void TestCliRuns::everyCommandExplainsItself()
{
    QFETCH(QString, command);
    QFETCH(QStringList, mentions);

    const CliRun help = RunCli({command, "--help"});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QString());
    QVERIFY2(help.out.startsWith("Usage: kelvarin-cli " + command + " "), qPrintable(help.out));
    for (const QString& mention : mentions)
        QVERIFY2(help.out.contains(mention), qPrintable(mention));

    // "help COMMAND" must print exactly what "COMMAND --help" prints.
    const CliRun viaHelp = RunCli({"help", command});
    QCOMPARE(viaHelp.out, help.out);
    QCOMPARE(viaHelp.exitCode, 0);

    const CliRun tool = RunCli({"--help"});
    QCOMPARE(tool.exitCode, 0);
    QVERIFY(tool.out.startsWith("Usage: kelvarin-cli COMMAND"));
    // The command stands at the start of a line behind two blanks and is followed by a blank.
    // CommandsInHelp in test_cli_docs.cpp reads the list by the same layout.
    QVERIFY2(tool.out.contains("\n  " + command + " "), qPrintable(tool.out));
}

void TestCliRuns::exportToAFileWritesWhatItPrints()
{
    const CliRun printed = RunCli(folder_.Expand({"export", "{d}/b.sfc"}));
    QCOMPARE(printed.exitCode, 0);
    folder_.Write("old.txt", QByteArray(100000, 'x')); // replaced as a whole, not overwritten in part
    const CliRun written = RunCli(folder_.Expand({"export", "{d}/b.sfc", "-o", "{d}/old.txt"}));
    QCOMPARE(written.exitCode, 0);
    QCOMPARE(written.out, QString());
    QCOMPARE(written.err, QString());
    // Read back as raw bytes and compared with the printed text, so a difference in a single
    // character shows.
    const Bytes text = folder_.Read("old.txt");
    QCOMPARE(QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()))),
             printed.out);
    // Each exported level has one heading that begins with "level ", so the count shows that
    // export without --level writes all of them.
    QCOMPARE(printed.out.count(QStringLiteral("level ")), kLevelCount);
}

void TestCliRuns::exportRefusesToWriteOverItsRom()
{
    const Bytes before = folder_.Read("a.sfc");
    // The output names the input by another route, out of the folder and back in. The two paths
    // differ as text, so the tool has to find that they lead to the same file.
    const CliRun run = RunCli(folder_.Expand({"export", "{d}/a.sfc", "-o", "{d}/../" + QFileInfo(folder_.path()).fileName() + "/a.sfc"}));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, folder_.Expand("kelvarin-cli: {d}/../" + QFileInfo(folder_.path()).fileName()
                                     + "/a.sfc: is the same file as the input {d}/a.sfc; choose another output file\n"));
    // Refusing with the right message is not enough: the image must not have been opened for
    // writing and emptied first.
    QVERIFY(folder_.Read("a.sfc") == before);
}

// Every command, on files whose names Windows' old limits trip over: a name
// in Japanese, and a path longer than 260 characters (MAX_PATH).
void TestCliRuns::everyCommandWorksOnAnyPath_data()
{
    QTest::addColumn<QString>("folder"); // under the test's folder
    QTest::addColumn<QString>("romName");
    // Files named as they are from the tool's working folder, the folder
    // they are in, rather than by their whole paths.
    QTest::addColumn<bool>("bareNames");
    QTest::newRow("Japanese names") << QStringLiteral("パニック") << QStringLiteral("パニック.smc") << false;
    const QString deep = QStringLiteral("a folder with a long name, one of several in a row, as deep trees have");
    // The folder text has 70 characters and a digit makes 71. Four of them with three slashes are
    // 287, already over 260 without the root and the file name, while each single name stays well
    // below the usual limit of 255.
    QTest::newRow("path over 260 characters")
        << QStringList{deep + "1", deep + "2", deep + "3", deep + "4"}.join(QLatin1Char('/'))
        << QStringLiteral("Panic in Nakayoshi World (Japan).smc") << false;
    QTest::newRow("bare names in the working folder") << QStringLiteral("work") << QStringLiteral("rom.smc") << true;
}

void TestCliRuns::everyCommandWorksOnAnyPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, romName);
    QFETCH(bool, bareNames);
    // A folder of its own, because import and tiled import write into the ROM image in place.
    const CliFolder root;
    QVERIFY(QDir(root.path()).mkpath(folder));
    // What the files are named by in the commands: a bare name, or the path.
    const QString at = bareNames ? QString() : root.Path(folder) + "/";
    // Makes sure that this row tests what its name says, whatever the length of the root path or a
    // later change to the folder names.
    if (QTest::currentDataTag() == QLatin1String("path over 260 characters"))
        QVERIFY((at + romName).size() > 260);
    // Differs from the empty grid in one cell of level 3, which gives diff and patch something to
    // find.
    LevelGrid edited;
    edited(3, {TileRow{2}, TileColumn{4}}) = 9;
    const QString written = root.WriteRom(folder + "/" + romName, LevelGrid(), 1);
    const QString rom = bareNames ? romName : written;
    root.WriteRom(folder + "/edited.smc", edited, 1);
    // Kept from before the runs, to compare with once the two imports have written to the file.
    const Bytes original = root.Read(folder + "/" + romName);

    struct Run {
        QStringList arguments;
        int exitCode;
    };
    // The order matters, since later commands read what earlier ones wrote: import reads
    // levels.txt, header add reads headerless.sfc, apply reads levels.bps and tiled import reads
    // the maps folder. A command put in between must not change the ROM image.
    const QList<Run> runs = {
        {{"check", rom}, 0},
        {{"export", rom, "-o", at + "levels.txt"}, 0},
        {{"import", rom, at + "levels.txt"}, 0},
        {{"header", "strip", rom, "-o", at + "headerless.sfc"}, 0},
        {{"header", "add", at + "headerless.sfc", "-o", at + "again.smc"}, 0},
        {{"diff", rom, at + "edited.smc"}, 1}, // one cell differs
        {{"patch", rom, at + "edited.smc", "-o", at + "levels.bps"}, 0},
        {{"apply", rom, at + "levels.bps", "-o", at + "patched.smc"}, 0},
        {{"render", rom, "--level", "0", "-o", at + "level.png", "--pictures", pictures_.path()}, 0},
        {{"tiled", "export", rom, "-o", at + "maps", "--pictures", pictures_.path()}, 0},
        {{"tiled", "import", rom, at + "maps"}, 0},
    };
    // A process cannot start in a folder of over 260 characters on Windows:
    // the bare names alone are run from theirs.
    const CliOptions options{.workingDirectory = bareNames ? root.Path(folder) : QString()};
    // A failed check returns from the test, so the commands after it do not run on files that were
    // never made.
    for (const Run& run : runs) {
        const CliRun ran = RunCli(run.arguments, options);
        QVERIFY2(ran.exitCode == run.exitCode,
                 qPrintable(run.arguments.mid(0, 2).join(' ') + " ended with " + QString::number(ran.exitCode) + ": "
                            + ran.err));
        // Holds for diff as well: its status 1 is a finding and not an error, so nothing may be
        // printed here.
        QCOMPARE(ran.err, QString());
    }
    // Each wrote what it should, where it was told.
    QVERIFY(root.Read(folder + "/" + romName) == original); // imported its own levels: unchanged
    // Strip throws the old header away and add makes a new one, so only what follows the header is
    // compared.
    QVERIFY(Headerless(root.Read(folder + "/again.smc")) == Headerless(original));
    // A patch from rom to edited.smc, applied to rom, must give edited.smc byte for byte, header
    // included.
    QVERIFY(root.Read(folder + "/patched.smc") == root.Read(folder + "/edited.smc"));
    // No --scale was given, so the size is that of one level undrawn in any larger scale. Loading
    // the file also shows that it holds a readable picture.
    QCOMPARE(QImage(root.Path(folder) + "/level.png").size(), QSize(208, 176));
    // Without --level every level is exported; the file of the last one stands for all.
    QVERIFY(root.Exists(folder + "/maps/level-38.tmj"));
}

#ifndef _WIN32
void TestCliRuns::outputKeepsItsModeAndItsLink_data()
{
    QTest::addColumn<QStringList>("command"); // "{out}" is the output's name
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<int>("mode");
    const QStringList exportText{"export", "{d}/b.sfc", "-o", "{out}"};
    const QStringList addHeader{"header", "add", "{d}/a-headerless.sfc", "-o", "{out}"};
    // Under the common umask 022 a newly made file gets 0644. The modes in these rows, 0600, 0640
    // and 0664, all differ from that, so an output made afresh without its old mode would be
    // noticed.
    QTest::newRow("export over a file of mode 600") << exportText << false << 0600;
    QTest::newRow("export through a link to a file of mode 640") << exportText << true << 0640;
    QTest::newRow("header add over a file of mode 600") << addHeader << false << 0600;
    QTest::newRow("header add through a link to a file of mode 664") << addHeader << true << 0664;
}

// An output file that was there keeps its permissions, and a symbolic link
// given as the output stays a link to the new content; nothing else is left
// in the folder.
void TestCliRuns::outputKeepsItsModeAndItsLink()
{
    QFETCH(QStringList, command);
    QFETCH(bool, throughLink);
    QFETCH(int, mode);

    // Its own folder, because the test ends by comparing the complete listing.
    CliFolder out;
    const QString target = out.Write(QStringLiteral("old.out"), QByteArray(1000, 'x'));
    // chmod sets the mode exactly, whereas the mode given when a file is created is cut by the
    // umask.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), static_cast<mode_t>(mode)), 0);
    QString given = target;
    if (throughLink) {
        given = out.Path(QStringLiteral("link.out"));
        // The link holds the bare name old.out, which the system resolves from the folder the link
        // is in.
        QVERIFY(QFile::link(QStringLiteral("old.out"), given));
    }
    QStringList arguments = folder_.Expand(command);
    // Filled in after Expand, which gets the arguments with "{out}" still in them; both the file
    // and the link go through the same command this way.
    arguments.replaceInStrings(QStringLiteral("{out}"), given);
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // The same command into a new file gives the content expected.
    arguments = folder_.Expand(command);
    arguments.replaceInStrings(QStringLiteral("{out}"), out.Path(QStringLiteral("fresh.out")));
    QCOMPARE(RunCli(arguments).exitCode, 0);
    // Read by the name of the file and not of the link, so with a link this shows that the content
    // went through to the file behind it.
    QVERIFY(out.Read(QStringLiteral("old.out")) == out.Read(QStringLiteral("fresh.out")));

    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    // The mask drops the file type that st_mode also carries and keeps the permission bits with
    // setuid, setgid and sticky.
    QCOMPARE(int(status.st_mode & 07777), mode);
    // symLinkTarget is empty for something that is no link, so this fails if the link was replaced
    // by a regular file.
    if (throughLink)
        QCOMPARE(QFileInfo(given).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QStringList expected{QStringLiteral("fresh.out"), QStringLiteral("old.out")};
    if (throughLink)
        expected << QStringLiteral("link.out");
    expected.sort();
    // Hidden and System bring names with a leading dot and dangling links into the listing, so a
    // temporary file left behind would show. entryList sorts by name, hence the sort of the
    // expected names above.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), expected);
}

void TestCliRuns::outputsTakeTheUmask_data()
{
    QTest::addColumn<QStringList>("command"); // "{o}": the output folder; "{p}": the pictures
    QTest::addColumn<QString>("output");      // the file looked at, in the output folder
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("replacing");
    struct Writer {
        const char* name;
        QStringList command;
        QString output;
        // False for import, which writes into an image that must exist already and so has no "new
        // file" row.
        bool makesNewFiles;
    };
    const Writer writers[] = {
        {"export", {"export", "{d}/b.sfc", "-o", "{o}/out.txt"}, "out.txt", true},
        {"header add", {"header", "add", "{d}/a-headerless.sfc", "-o", "{o}/out.smc"}, "out.smc", true},
        {"header strip", {"header", "strip", "{d}/a.sfc", "-o", "{o}/out.sfc"}, "out.sfc", true},
        {"patch", {"patch", "{d}/a.sfc", "{d}/b.sfc", "-o", "{o}/out.bps"}, "out.bps", true},
        {"apply", {"apply", "{d}/a.sfc", "{o}/ab.ips", "-o", "{o}/out.sfc"}, "out.sfc", true},
        {"render", {"render", "{d}/b.sfc", "--level", "5", "-o", "{o}/out.png", "--pictures", "{p}"}, "out.png", true},
        {"tiled export", {"tiled", "export", "{d}/b.sfc", "--level", "5", "-o", "{o}/maps", "--pictures", "{p}"},
         "maps/level-05.tmj", true},
        {"import", {"import", "{o}/image.sfc", "{o}/levels.txt"}, "image.sfc", false},
    };
    // Seven commands with four masks and both cases give 56 rows, and import adds four, 60 in all.
    // A row is named like "export, umask 077, new file".
    for (const Writer& w : writers) {
        for (const int mask : {077, 027, 002, 022}) {
            for (const bool replacing : {false, true}) {
                if (!replacing && !w.makesNewFiles)
                    continue;
                QTest::addRow("%s, umask %03o, %s", w.name, mask, replacing ? "replacing a file" : "new file")
                    << w.command << w.output << mask << replacing;
            }
        }
    }
}

// A new file gets what open(..., 0666) gives under the umask, as from any
// other program; a file that was there keeps its own mode.
void TestCliRuns::outputsTakeTheUmask()
{
    QFETCH(QStringList, command);
    QFETCH(QString, output);
    QFETCH(int, mask);
    QFETCH(bool, replacing);
    // Distinct from what the four masks of the table leave of 0666, which is 0600, 0640, 0664 and
    // 0644, so an old file's mode cannot be mistaken for a new one's.
    constexpr int kOwnMode = 0604; // what no umask gives

    CliFolder out;
    // The inputs some rows need, made before the umask is changed: ab.ips for apply, levels.txt
    // and image.sfc for import. The image starts as a copy of a.sfc, and importing the levels of b
    // changes it.
    QCOMPARE(RunCli(folder_.Expand({"patch", "{d}/a.sfc", "{d}/b.sfc", "-o", out.Path("ab.ips")})).exitCode, 0);
    out.Write(QStringLiteral("levels.txt"), RunCli(folder_.Expand({"export", "{d}/b.sfc"})).out.toUtf8());
    out.Write(QStringLiteral("image.sfc"), folder_.Read(QStringLiteral("a.sfc")));
    const QByteArray target = QFile::encodeName(out.Path(output));
    // Something has to stand at the output's place first. The folder is made for
    // maps/level-05.tmj, and a file that is there already is kept: import needs image.sfc to be a
    // real image and not the word "old".
    if (replacing) {
        QVERIFY(QDir().mkpath(QFileInfo(out.Path(output)).path()));
        if (!out.Exists(output))
            out.Write(output, QByteArray("old"));
        QCOMPARE(::chmod(target.constData(), kOwnMode), 0);
    }
    QStringList arguments = folder_.Expand(command);
    arguments.replaceInStrings(QStringLiteral("{o}"), out.path());
    arguments.replaceInStrings(QStringLiteral("{p}"), pictures_.path());

    // The umask belongs to the whole process and is inherited by the tool it starts. It is put
    // back right after the run and before any check, because a failed check returns from the
    // function and would leave the mask to the tests that follow.
    const mode_t previous = ::umask(static_cast<mode_t>(mask));
    const CliRun run = RunCli(arguments);
    ::umask(previous);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    struct stat status {};
    QCOMPARE(::stat(target.constData(), &status), 0);
    // For a new file under umask 027 this is 0666 & ~027 = 0640.
    QCOMPARE(int(status.st_mode & 07777), replacing ? kOwnMode : (0666 & ~mask));
}

// A folder whose name is bytes that are not UTF-8, as Linux allows: the maps
// are written into it, and read back from it into another image.
void TestCliRuns::mapsGoIntoAndComeFromAFolderNamedByBytes()
{
    const CliFolder root;
    LevelGrid edited;
    // The two images differ in this one cell of level 4, so the map of that level is all that has
    // to travel from one to the other.
    edited(4, {TileRow{1}, TileColumn{2}}) = 33;
    const QString rom = root.WriteRom("rom.smc", LevelGrid(), 1);
    const QString other = root.WriteRom("edited.smc", edited, 1);
    // They must differ at first, or the comparison at the end would hold without any import.
    QVERIFY(root.Read("edited.smc") != root.Read("rom.smc"));
    // The shell makes the name, which no QString can hold.
    const QString script = QStringLiteral(
        "maps=\"$(printf 'maps-\\377')\"; \"$0\" tiled export \"$1\" --level 4 -o \"$maps\" --pictures \"$2\" "
        "&& \"$0\" tiled import \"$3\" \"$maps\"");
    QProcess shell;
    // The shell passes a relative folder name to -o, so the maps land under root.
    shell.setWorkingDirectory(root.path());
    // After -c and the script come $0, the tool, $1, the image to export, $2, the pictures, and
    // $3, the image to import into. In the script && keeps the import from running after a failed
    // export, and the shell ends with the status of the command that failed.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, CliProgram(), rom, pictures_.path(), other});
    QVERIFY(shell.waitForFinished(60000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    // \377 in the shell and \xff here are the same byte, which occurs nowhere in UTF-8. On these
    // systems std::filesystem::path keeps the bytes as they are, so the folder can be found
    // without a QString.
    const std::filesystem::path folder = std::filesystem::path(QFile::encodeName(root.path()).toStdString()) / "maps-\xff";
    QVERIFY(std::filesystem::is_regular_file(folder / "level-04.tmj"));
    QVERIFY(std::filesystem::is_directory(folder / "tilesets"));
    // The import has set the edited cell back from 33 to 0, and nothing else in the image may have
    // changed.
    QVERIFY(root.Read("edited.smc") == root.Read("rom.smc"));
}
#endif

// A QCoreApplication is enough, even for reading level.png: QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TestCliRuns)
#include "test_cli_runs.moc"
