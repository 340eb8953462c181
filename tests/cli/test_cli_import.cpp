// export and import through the built tool: byte-identical round trips, and
// every malformed text refused with its line and column, the ROM untouched.

#include "cli_runner.h"
#include "core/level/rom_image.h"

#include <QtTest>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// A cell is three characters wide and followed by one space, so cell i, counted from 0, has its
// digit in column 4i + 3. Twelve cells take 12 * 3 + 11 = 47 characters. The columns in the
// expected messages rest on this layout.
QString ZeroRow(int count)
{
    QStringList cells;
    for (int i = 0; i < count; ++i)
        cells << QStringLiteral("  0");
    return cells.join(QLatin1Char(' '));
}

// Levels 0 and 1, all zeros, as export writes them: lines 1-12 and 14-25.
QStringList TwoZeroLevels()
{
    QStringList lines{"level 0 \"Stage 1, Round 1\""};
    for (int row = 0; row < kRowCount; ++row)
        lines << ZeroRow(13);
    lines << "" << "level 1 \"Stage 1, Round 2\"";
    for (int row = 0; row < kRowCount; ++row)
        lines << ZeroRow(13);
    return lines;
}

// Adds a line end after the last line too, so the text ends like one made of whole lines.
QByteArray Text(const QStringList& lines) { return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(); }

} // namespace

// Each test builds its ROMs and texts in a folder of its own, so the tests share no state and can
// run in any order. They follow one pattern: write made-up images, run the tool, then compare the
// whole ROM file with the bytes it should hold, which also catches a stray write outside the
// levels.
class TestCliImport : public QObject {
    Q_OBJECT

private slots:
    void exportThenImportIsByteIdentical();
    void importWritesOnlyTheLevelsOfTheTextInAnyOrder();
    void malformedTextIsRefusedWithItsPlace_data();
    void malformedTextIsRefusedWithItsPlace();
    void aTextFullOfFaultsShowsTheFirstTwenty();
    void refusedInputsLeaveTheRomUntouched_data();
    void refusedInputsLeaveTheRomUntouched();
};

void TestCliImport::exportThenImportIsByteIdentical()
{
    CliFolder folder;
    // The two grids and the two ROM seeds all differ, so levels or other bytes taken from the
    // wrong image would show.
    const LevelGrid gridA = RandomLevelGrid(21);
    const LevelGrid gridB = RandomLevelGrid(22);
    folder.WriteRom("a.sfc", gridA, 1);
    folder.WriteRom("b.sfc", gridB, 2);
    const Bytes originalA = folder.Read("a.sfc");

    const CliRun exported = RunCli({"export", folder.Path("a.sfc"), "-o", folder.Path("a.txt")});
    QCOMPARE(exported.exitCode, 0);

    // Into the ROM it came from: not a byte changes.
    const CliRun same = RunCli({"import", folder.Path("a.sfc"), folder.Path("a.txt")});
    QCOMPARE(same.err, QString());
    QCOMPARE(same.exitCode, 0);
    QVERIFY(folder.Read("a.sfc") == originalA);

    // Into another: its level block becomes A's, every other byte stays B's.
    const CliRun other = RunCli({"import", folder.Path("b.sfc"), folder.Path("a.txt")});
    QCOMPARE(other.err, QString());
    QCOMPARE(other.out, QString());
    QCOMPARE(other.exitCode, 0);
    // The expected image joins the levels of A with seed 2, the one b.sfc was made with. A single
    // changed byte outside the level block would make the comparison fail.
    QVERIFY(folder.Read("b.sfc") == MakeSyntheticRom(gridA, 2));

    const CliRun again = RunCli({"export", folder.Path("b.sfc")});
    QCOMPARE(again.exitCode, 0);
    const Bytes text = folder.Read("a.txt");
    // Exporting B must now give the very text that came from A, which closes the circle from ROM
    // to text to ROM to text.
    QCOMPARE(again.out.toUtf8(), QByteArray(reinterpret_cast<const char*>(text.data()), qsizetype(text.size())));
}

void TestCliImport::importWritesOnlyTheLevelsOfTheTextInAnyOrder()
{
    CliFolder folder;
    const LevelGrid target = RandomLevelGrid(31);
    const LevelGrid source = RandomLevelGrid(32);
    folder.WriteRom("target.sfc", target, 5);
    folder.WriteRom("source.sfc", source, 6);

    const CliRun level38 = RunCli({"export", folder.Path("source.sfc"), "--level", "38"});
    const CliRun level0 = RunCli({"export", folder.Path("source.sfc"), "--level", "0"});
    const CliRun level17 = RunCli({"export", folder.Path("source.sfc"), "--level", "17"});
    // One check covers the three exports: a single exit status of 1 already makes the sum differ
    // from 0.
    QCOMPARE(level38.exitCode + level0.exitCode + level17.exitCode, 0);

    CliOptions options;
    // The levels come out of order, with different numbers of line ends between them, and both
    // must be accepted. 38 and 0 are the last and the first level, so the ends of the range are
    // covered.
    options.input = (level38.out + "\n" + level0.out + "\n\n" + level17.out).toUtf8();
    const CliRun run = RunCli({"import", folder.Path("target.sfc"), "-"}, options);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // Starts from the target's own levels and replaces only the three that were sent. The other 36
    // must stay, as must the bytes made from seed 5.
    LevelGrid expected = target;
    for (int level : {38, 0, 17}) {
        for (int tile = 0; tile < kTilesPerLevel; ++tile)
            expected(level, TilePosition::FromIndex(tile)) = source(level, TilePosition::FromIndex(tile));
    }
    QVERIFY(folder.Read("target.sfc") == MakeSyntheticRom(expected, 5));
}

void TestCliImport::malformedTextIsRefusedWithItsPlace_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // after "kelvarin-cli: TEXT:"

    // Takes line numbers counted from 1, as the messages do, and replaces those lines in a
    // faultless text. An empty list gives the text unchanged.
    auto with = [](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList lines = TwoZeroLevels();
        for (const auto& [line, text] : changes)
            lines[line - 1] = text;
        return Text(lines);
    };
    QStringList tenRows = TwoZeroLevels();
    tenRows.removeAt(11);
    QStringList twelveRows = TwoZeroLevels();
    twelveRows.insert(12, ZeroRow(13));

    QTest::newRow("value above 255") << with({{2, "256 " + ZeroRow(12)}}) << "2:1: 256 is outside 0 to 255";
    // Twelve cells fill 47 columns and two spaces follow, so the minus sign is in column 50.
    QTest::newRow("negative value") << with({{25, ZeroRow(12) + "  -3"}}) << "25:50: -3 is outside 0 to 255";
    QTest::newRow("not a number") << with({{4, "  0   x " + ZeroRow(11)}})
                                  << "4:7: 'x' is not a number from 0 to 255 in plain decimal digits without sign or leading zeros";
    // A missing number is reported just past the end of the row, at 47 + 1 = 48. A surplus one is
    // reported where it stands: the fourteenth digit is in column 4 * 13 + 3 = 55.
    QTest::newRow("12 numbers") << with({{3, ZeroRow(12)}}) << "3:48: the row has only 12 of its 13 numbers";
    QTest::newRow("14 numbers") << with({{3, ZeroRow(14)}}) << "3:55: the row has 14 numbers; 13 expected";
    QTest::newRow("10 rows") << Text(tenRows) << "12:1: level 0 has only 10 of its 11 rows";
    QTest::newRow("12 rows") << Text(twelveRows) << "13:3: level 0 has more than 11 rows";
    // Eleven sound rows still follow the bad header. The test expects one message only, so they
    // must not be reported as faults of their own.
    QTest::newRow("unknown level") << with({{14, "level 40 \"Stage 9, Round 9\""}})
                                   << "14:7: unknown level '40'; levels are 0 to 38, in plain decimal digits without sign or leading zeros";
    QTest::newRow("level twice") << with({{14, "level 0 \"Stage 1, Round 1\""}})
                                 << "14:7: level 0 appears twice (first on line 1)";
    QTest::newRow("another level's name") << with({{1, "level 0 \"Battle A\""}})
                                          << "1:9: level 0 is named \"Stage 1, Round 1\", not \"Battle A\"";
    QTest::newRow("name without closing quote") << with({{14, "level 1 \"Stage 1, Round 2"}})
                                                << "14:9: the level name has no closing quote";
    QTest::newRow("more after the header") << with({{1, "level 0 \"Stage 1, Round 1\" !"}})
                                           << "1:28: unexpected '!' after the level header";
    QTest::newRow("no level number") << with({{1, "level"}}) << "1:6: the level number is missing";
    QTest::newRow("something else") << "hello\n" + with({})
                                    << "1:1: expected a level header such as: level 0 \"Stage 1, Round 1\"";
    QTest::newRow("nothing") << QByteArray()
                             << "1:1: the text holds no level; a level starts with a line such as: level 0 "
                                "\"Stage 1, Round 1\"";
}

void TestCliImport::malformedTextIsRefusedWithItsPlace()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);

    CliFolder folder;
    const QString rom = folder.WriteRom("rom.sfc", RandomLevelGrid(41), 7);
    const Bytes before = folder.Read("rom.sfc");
    const QString textPath = folder.Write("levels.txt", text);

    const CliRun run = RunCli({"import", rom, textPath});
    // Compares all of standard error, so a second message for the same fault would fail the row as
    // well.
    QCOMPARE(run.err, "kelvarin-cli: " + textPath + ":" + message + "\n");
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(folder.Read("rom.sfc") == before);

    CliOptions fromInput; // the same fault, named after standard input
    fromInput.input = text;
    const CliRun piped = RunCli({"import", rom, "-"}, fromInput);
    QCOMPARE(piped.err, "kelvarin-cli: standard input:" + message + "\n");
    QCOMPARE(piped.exitCode, 1);
    QVERIFY(folder.Read("rom.sfc") == before);
}

void TestCliImport::aTextFullOfFaultsShowsTheFirstTwenty()
{
    CliFolder folder;
    const QString rom = folder.WriteRom("rom.sfc", RandomLevelGrid(42), 8);
    const Bytes before = folder.Read("rom.sfc");
    QStringList lines = TwoZeroLevels();
    // Each row still has 1 + 11 + 1 = 13 numbers, so the values are its only faults. The second
    // one begins in column 4 + 43 + 2 = 49.
    for (int line = 2; line <= 12; ++line)
        lines[line - 1] = "300 " + ZeroRow(11) + " 999"; // two faults a row, 22 in all
    lines[14] = "-1 " + ZeroRow(12);
    const QString textPath = folder.Write("levels.txt", Text(lines));

    const CliRun run = RunCli({"import", rom, textPath});
    QCOMPARE(run.exitCode, 1);
    const QStringList errors = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 21);
    QCOMPARE(errors.first(), "kelvarin-cli: " + textPath + ":2:1: 300 is outside 0 to 255");
    QCOMPARE(errors[1], "kelvarin-cli: " + textPath + ":2:49: 999 is outside 0 to 255");
    QCOMPARE(errors[19], "kelvarin-cli: " + textPath + ":11:49: 999 is outside 0 to 255");
    QCOMPARE(errors.last(), "kelvarin-cli: " + textPath + ": 3 more faults not shown; nothing was written");
    QVERIFY(folder.Read("rom.sfc") == before);
}

void TestCliImport::refusedInputsLeaveTheRomUntouched_data()
{
    // In the messages {d} stands for the test folder, whose path is known only at run time; Expand
    // fills it in.
    QTest::addColumn<QString>("romName");
    QTest::addColumn<QString>("textName");
    QTest::addColumn<QString>("message"); // after "kelvarin-cli: "
    QTest::newRow("wrong title") << "title.sfc" << "levels.txt"
                                 << "{d}/title.sfc: not a ROM image of the game: wrong title";
    QTest::newRow("wrong size") << "long.sfc" << "levels.txt"
                                << "{d}/long.sfc: not a ROM image of the game: wrong size (524801 bytes)";
    QTest::newRow("missing ROM") << "none.sfc" << "levels.txt" << "{d}/none.sfc: not found";
    QTest::newRow("missing text") << "rom.sfc" << "none.txt" << "{d}/none.txt: not found";
    // The dot makes a path that exists but is a folder, so the message must be a different one
    // from "not found".
    QTest::newRow("text is a folder") << "rom.sfc" << "." << "{d}/.: not a file";
}

void TestCliImport::refusedInputsLeaveTheRomUntouched()
{
    QFETCH(QString, romName);
    QFETCH(QString, textName);
    QFETCH(QString, message);

    // Every row gets the full set of files, and its two names pick the pair to use. A missing file
    // is simply one that is never written.
    CliFolder folder;
    folder.WriteRom("rom.sfc", RandomLevelGrid(43), 9);
    Bytes title = MakeSyntheticRom(RandomLevelGrid(44), 10);
    OverwriteTitle(title, "SFC PANIC IN NAKAYOSU");
    folder.Write("title.sfc", title);
    // One byte more than a full image of 524800 bytes gives the 524801 of the message.
    Bytes longer = MakeSyntheticRom(11);
    longer.push_back(0);
    folder.Write("long.sfc", longer);
    // This text is sound, so in the rows with a bad ROM the ROM is the only reason to refuse.
    folder.Write("levels.txt", Text(TwoZeroLevels()));
    const Bytes rom = folder.Read("rom.sfc");

    const CliRun run = RunCli({"import", folder.Path(romName), folder.Path(textName)});
    QCOMPARE(run.err, folder.Expand("kelvarin-cli: " + message + "\n"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(folder.Read("rom.sfc") == rom);
    QVERIFY(folder.Read("title.sfc") == title);
    QVERIFY(folder.Read("long.sfc") == longer);
    // Import must not create a ROM that was not there.
    QVERIFY(!folder.Exists("none.sfc"));
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "test_cli_import.moc"
