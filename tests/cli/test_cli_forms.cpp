// The two forms of the ROM image through every command, patches made by the
// common patcher, BPS as it makes them, the standard streams, diff's exit
// statuses, warnings and file names that are no valid text.

#include "cli_runner.h"

#include <QCryptographicHash>
#include <QtTest>

#include <filesystem>

using namespace kelvarin;
using namespace kelvarin::testing;
namespace fs = std::filesystem;

namespace {

// The path of the data folder comes in as a macro. QStringLiteral takes nothing but a string
// literal, so the macro must expand to a path with its quotes.
const QString kData = QStringLiteral(KELVARIN_FLIPS_DATA);
// Both digests are in lower case because toHex() writes lower case and QCOMPARE compares the text
// exactly.
const QByteArray kEditedSha = "1fa3916552fd1bd9dec8122af276d5e0e771d0549b464ade50ae35e76e744f0c";
const QByteArray kEditedHeaderlessSha = "07a53ad59b9f701d9d006d63a8f924886d2eda2dc02377fb75d8754c820e6d84";

// Copies the bytes, so the result stays valid after the vector is gone. The length is passed
// explicitly, which keeps zero bytes inside an image or patch from cutting it short.
QByteArray Chars(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Gives 64 lower-case hex digits, the form of the two constants above, so a failed comparison
// prints two short digests instead of half a megabyte.
QByteArray Sha256(const Bytes& bytes)
{
    return QCryptographicHash::hash(Chars(bytes), QCryptographicHash::Sha256).toHex();
}

Bytes ReadData(const QString& name)
{
    return ReadFileBytes(QFile::encodeName(kData + "/" + name).toStdString());
}

// original.smc with the cells of edits.tsv changed.
Bytes EditedReference()
{
    // Starts from the headered image, so the offsets below count its 512-byte header. If the table
    // cannot be opened the result is empty, and the digest check in initTestCase then stops the
    // run.
    Bytes rom = ReadData("original.smc");
    QFile edits(kData + "/edits.tsv");
    if (!edits.open(QIODevice::ReadOnly))
        return {};
    edits.readLine(); // the column names
    while (!edits.atEnd()) {
        // The fields are level, row, column and new value. Trimming takes off the line end before
        // the last number is read, and a line without exactly four fields, such as a blank one, is
        // passed over.
        const QList<QByteArray> fields = edits.readLine().trimmed().split('\t');
        if (fields.size() != 4)
            continue;
        // The level block starts at 211,584; a level is 143 bytes, a row 13.
        const int at = 211584 + 143 * fields[0].toInt() + 13 * fields[1].toInt() + fields[2].toInt();
        // Level 2, row 3, column 4 is at 211584 + 286 + 39 + 4 = 211913 in the headered file. In
        // the headerless one the same cell lies 512 bytes earlier, at 211401.
        rom[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(fields[3].toInt());
    }
    return rom;
}

// Runs a shell line in the folder, for arguments that QProcess cannot pass
// as bytes (names that are no valid text); $CLI is the tool.
CliRun RunShell(const QString& folder, const QString& line)
{
    // With sh -c, the first argument after the script becomes $0, which is how the path of the
    // tool gets into $CLI without being pasted into the script. The quotes keep a path with spaces
    // in one piece. The shell starts in the given folder, so scripts can use bare file names.
    return RunCli({"-c", "CLI=\"$0\"; " + line, CliProgram()}, {folder, {}, QStringLiteral("/bin/sh")});
}

} // namespace

// Qt Test runs initTestCase once and then the other slots in the order they are declared, calling
// each _data function before its test to fill the table of rows. All tests work in one folder that
// initTestCase fills with a headered and a headerless image pair and three ready-made patches. The
// commands write their results under other names, and a new test must do the same, because later
// tests read the shared files again.
class TestCliForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void referencePatchesApply_data();
    void referencePatchesApply();
    void ourBpsIsTheReferenceOne_data();
    void ourBpsIsTheReferenceOne();
    void patchThenApplyInBothForms_data();
    void patchThenApplyInBothForms();
    void mismatchedBpsIsRefusedWithSizesAndCrcs_data();
    void mismatchedBpsIsRefusedWithSizesAndCrcs();
    void patchOfMixedFormsNeedsTheHeaderlessBps();
    void headerAddAndStrip();
    void exportAndImportInBothForms();
    void standardStreams();
    void warnings();
    void namesThatAreNoText();

private:
    // The folder is shared by all tests and rows, so a result file such as p.bps or round.out is
    // overwritten from row to row. A row has to make its own files before it reads them.
    CliFolder folder_;
    // The two headered images are kept in memory as well, so a test can compare a result with
    // bytes that no command could have changed on disk.
    Bytes original_;
    Bytes edited_;
};

void TestCliForms::initTestCase()
{
    // A failure in this function makes Qt Test skip the other tests, so they can rely on the
    // folder and the images without checking them again.
    QVERIFY(folder_.isValid());
    original_ = ReadData("original.smc");
    edited_ = EditedReference();
    // Checks the test data before the tool is run at all: a changed original.smc or edits.tsv
    // shows up here and not as a puzzling patch failure. The second digest checks in the same way
    // that Headerless cuts off the right bytes.
    QCOMPARE(Sha256(edited_), kEditedSha);
    QCOMPARE(Sha256(Headerless(edited_)), kEditedHeaderlessSha);
    // Each image is stored in both forms: 524800 bytes as .smc, and 524288 bytes as .sfc without
    // the 512-byte header.
    folder_.Write("original.smc", original_);
    folder_.Write("edited.smc", edited_);
    folder_.Write("original.sfc", Headerless(original_));
    folder_.Write("edited.sfc", Headerless(edited_));
    for (const char* name : {"made-from-headered.bps", "made-exact.bps", "made.ips"})
        folder_.Write(name, ReadData(name));
}

void TestCliForms::referencePatchesApply_data()
{
    QTest::addColumn<QString>("rom");
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("sha");
    // This patch was made for the 524288 headerless bytes, yet the expected digest is that of the
    // whole headered file. The tool has to set the header aside, apply the patch and put the
    // header back.
    QTest::newRow("default BPS to headered") << "original.smc" << "made-from-headered.bps" << QStringList{} << kEditedSha;
    // The exact patch describes all 524800 bytes and is accepted without --exact too, since by
    // default a headered file is tried both without its header and whole.
    QTest::newRow("exact BPS to headered") << "original.smc" << "made-exact.bps" << QStringList{} << kEditedSha;
    QTest::newRow("exact BPS with --exact") << "original.smc" << "made-exact.bps" << QStringList{"--exact"}
                                            << kEditedSha;
    QTest::newRow("IPS to headered") << "original.smc" << "made.ips" << QStringList{} << kEditedSha;
    QTest::newRow("default BPS to headerless") << "original.sfc" << "made-from-headered.bps" << QStringList{}
                                               << kEditedHeaderlessSha;
}

void TestCliForms::referencePatchesApply()
{
    QFETCH(QString, rom);
    QFETCH(QString, patch);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, sha);

    const CliRun run = RunCli(QStringList{"apply", folder_.Path(rom), folder_.Path(patch), "-o", folder_.Path("out")}
                              + options);
    // The result goes to the file given by -o, so standard output must stay empty. An empty
    // standard error shows that a good patch raises no warning either.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(Sha256(folder_.Read("out")), sha);
    // Applying a patch with -o must leave its source alone. The later rows and tests also depend
    // on original.smc being unchanged.
    QCOMPARE(Sha256(folder_.Read("original.smc")), Sha256(original_));
}

void TestCliForms::ourBpsIsTheReferenceOne_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("reference");
    // By default a BPS is made from the headerless contents of both images, so the first three
    // rows must give the same patch, whichever form each input has. With --exact the header is
    // part of the patch, and the expected file is another one.
    QTest::newRow("default, from the headered pair") << "original.smc" << "edited.smc" << QStringList{}
                                                     << "made-from-headered.bps";
    QTest::newRow("default, from the headerless pair") << "original.sfc" << "edited.sfc" << QStringList{}
                                                       << "made-from-headered.bps";
    QTest::newRow("default, from mixed forms") << "original.smc" << "edited.sfc" << QStringList{}
                                               << "made-from-headered.bps";
    QTest::newRow("--exact") << "original.smc" << "edited.smc" << QStringList{"--exact"} << "made-exact.bps";
}

void TestCliForms::ourBpsIsTheReferenceOne()
{
    QFETCH(QString, original);
    QFETCH(QString, edited);
    QFETCH(QStringList, options);
    QFETCH(QString, reference);

    const CliRun run = RunCli(QStringList{"patch", folder_.Path(original), folder_.Path(edited), "-o",
                                          folder_.Path("ours.bps")}
                              + options);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // Compares the patch byte for byte, which is stricter than checking that it applies: different
    // patches can lead to the same image. As hex text, a difference can be read in the failure
    // message.
    QCOMPARE(Chars(folder_.Read("ours.bps")).toHex(), Chars(folder_.Read(reference)).toHex());
}

void TestCliForms::patchThenApplyInBothForms_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("target");      // what apply on `target` gives ...
    QTest::addColumn<QString>("expected");    // ... this file
    // No --format is passed, so the ending of the patch name decides between IPS and BPS. The rows
    // in this loop stay within one form, which works for both formats.
    for (const char* format : {"p.ips", "p.bps"}) {
        QTest::addRow("%s headered", format) << "original.smc" << "edited.smc" << format << QStringList{}
                                             << "original.smc" << "edited.smc";
        QTest::addRow("%s headerless", format) << "original.sfc" << "edited.sfc" << format << QStringList{}
                                               << "original.sfc" << "edited.sfc";
    }
    // Only BPS has rows that cross the forms. An IPS record holds a plain file offset and nothing
    // about the source file, so a patch made at 211584 in the headered image would hit a place 512
    // bytes too far in the headerless one.
    QTest::newRow("bps made headered, applied headerless") << "original.smc" << "edited.smc" << "p.bps"
                                                           << QStringList{} << "original.sfc" << "edited.sfc";
    QTest::newRow("bps made headerless, applied headered") << "original.sfc" << "edited.sfc" << "p.bps"
                                                           << QStringList{} << "original.smc" << "edited.smc";
    // The options of a row go to patch and to apply alike, so here both treat the files as they
    // are and never set a header aside.
    QTest::newRow("bps --exact headered") << "original.smc" << "edited.smc" << "p.bps" << QStringList{"--exact"}
                                          << "original.smc" << "edited.smc";
    QTest::newRow("bps --exact headerless") << "original.sfc" << "edited.sfc" << "p.bps" << QStringList{"--exact"}
                                            << "original.sfc" << "edited.sfc";
}

void TestCliForms::patchThenApplyInBothForms()
{
    QFETCH(QString, original);
    QFETCH(QString, edited);
    QFETCH(QString, patch);
    QFETCH(QStringList, options);
    QFETCH(QString, target);
    QFETCH(QString, expected);

    const CliRun made = RunCli(QStringList{"patch", folder_.Path(original), folder_.Path(edited), "-o",
                                           folder_.Path(patch)}
                               + options);
    QCOMPARE(made.err, QString());
    QCOMPARE(made.exitCode, 0);
    const CliRun applied = RunCli(QStringList{"apply", folder_.Path(target), folder_.Path(patch), "-o",
                                              folder_.Path("round.out")}
                                  + options);
    QCOMPARE(applied.err, QString());
    QCOMPARE(applied.exitCode, 0);
    // The image must come back in the form of the file it was applied to, not in the form the
    // patch was made from. The crossed rows differ from the others in just this point.
    QVERIFY(folder_.Read("round.out") == folder_.Read(expected));
}

void TestCliForms::mismatchedBpsIsRefusedWithSizesAndCrcs_data()
{
    QTest::addColumn<QString>("rom");
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("reason");
    // The sizes differ by the 512-byte header. A headerless file has no second form to try, so the
    // message describes it only once.
    QTest::newRow("exact patch to headerless")
        << "original.sfc" << "made-exact.bps" << QStringList{}
        << "the patch was made for a file of 524800 bytes with CRC32 627D7B26; this one has 524288 bytes with "
           "CRC32 55C3C52F";
    // The headerless contents would fit this patch, but --exact rules that out. Only the whole
    // file is compared, and only its size and checksum are reported.
    QTest::newRow("headerless patch with --exact")
        << "original.smc" << "made-from-headered.bps" << QStringList{"--exact"}
        << "the patch was made for a file of 524288 bytes with CRC32 55C3C52F; this one has 524800 bytes with "
           "CRC32 627D7B26";
    // Without its header the edited image has the right size, 524288 bytes, and is refused by its
    // CRC32 alone: B2A64391 is not 55C3C52F. Both forms were tried, so the message lists both.
    QTest::newRow("patch to the edited image")
        << "edited.smc" << "made-from-headered.bps" << QStringList{}
        << "the patch was made for a file of 524288 bytes with CRC32 55C3C52F; without its copier header this one "
           "has 524288 bytes with CRC32 B2A64391, and whole 524800 bytes with CRC32 8518FD98";
}

void TestCliForms::mismatchedBpsIsRefusedWithSizesAndCrcs()
{
    QFETCH(QString, rom);
    QFETCH(QString, patch);
    QFETCH(QStringList, options);
    QFETCH(QString, reason);

    const Bytes before = folder_.Read(rom);
    const CliRun run = RunCli(QStringList{"apply", folder_.Path(rom), folder_.Path(patch), "-o",
                                          folder_.Path("refused.out")}
                              + options);
    // The message begins with the path of the patch, not that of the ROM, and must be all there is
    // on standard error.
    QCOMPARE(run.err, "kelvarin-cli: " + folder_.Path(patch) + ": " + reason + "\n");
    QCOMPARE(run.exitCode, 1);
    // No other test writes refused.out, so its absence shows that this run refused the patch
    // before making any output file.
    QVERIFY(!folder_.Exists("refused.out"));
    QVERIFY(folder_.Read(rom) == before);
}

void TestCliForms::patchOfMixedFormsNeedsTheHeaderlessBps()
{
    // The first run asks for IPS through the file ending, the second for a BPS with --exact. Both
    // formats would describe the files as they are, so a 524800-byte original and a 524288-byte
    // edited file cannot be paired. The default BPS accepts the same pair.
    for (const QStringList& extra : {QStringList{"-o", folder_.Path("mixed.ips")},
                                     QStringList{"-o", folder_.Path("mixed.bps"), "--exact"}}) {
        const CliRun run = RunCli(QStringList{"patch", folder_.Path("original.smc"), folder_.Path("edited.sfc")} + extra);
        QCOMPARE(run.err, "kelvarin-cli: " + folder_.Path("edited.sfc") + ": is headerless but "
                              + folder_.Path("original.smc")
                              + " is headered; give both in one form (see 'kelvarin-cli header') or make a BPS "
                                "without --exact\n");
        QCOMPARE(run.exitCode, 1);
    }
    QVERIFY(!folder_.Exists("mixed.ips"));
    QVERIFY(!folder_.Exists("mixed.bps"));
}

void TestCliForms::headerAddAndStrip()
{
    const CliRun stripped = RunCli({"header", "strip", folder_.Path("original.smc"), "-o", folder_.Path("s.sfc")});
    QCOMPARE(stripped.err, QString());
    QCOMPARE(stripped.exitCode, 0);
    QVERIFY(folder_.Read("s.sfc") == Headerless(original_));

    const CliRun added = RunCli({"header", "add", folder_.Path("s.sfc"), "-o", folder_.Path("a.smc")});
    QCOMPARE(added.err, QString());
    QCOMPARE(added.exitCode, 0);
    // The header that was stripped is lost, so adding one gives 512 zero bytes. The expected image
    // is therefore built from zeros and the original from byte 512 on, and not taken from
    // original_ itself.
    Bytes expected(512, 0);
    expected.insert(expected.end(), original_.begin() + 512, original_.end());
    QVERIFY(folder_.Read("a.smc") == expected);

    // A header of zeros is enough for the tool to recognise the headered form.
    const CliRun check = RunCli({"check", folder_.Path("a.smc")});
    QCOMPARE(check.out, folder_.Path("a.smc") + ": recognised (headered)\n");
}

void TestCliForms::exportAndImportInBothForms()
{
    const CliRun headered = RunCli({"export", folder_.Path("edited.smc")});
    const CliRun headerless = RunCli({"export", folder_.Path("edited.sfc")});
    QCOMPARE(headered.exitCode, 0);
    QCOMPARE(headerless.err, QString());
    // The exported text must not depend on the form of the image, so that the text of one form can
    // be imported into the other.
    QCOMPARE(headerless.out, headered.out);

    // Importing the edited levels into the headerless original gives the
    // headerless edited image, byte for byte.
    folder_.Write("import.sfc", Headerless(original_));
    folder_.Write("levels.txt", headered.out.toUtf8());
    const CliRun imported = RunCli({"import", folder_.Path("import.sfc"), folder_.Path("levels.txt")});
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    // The edits touch nothing but level cells, so importing the levels is enough to get the whole
    // edited image.
    QVERIFY(folder_.Read("import.sfc") == Headerless(edited_));

    // A refused text leaves the file as it was.
    folder_.Write("bad.txt", QByteArray("level 0\n1 2 3\n"));
    const CliRun refused = RunCli({"import", folder_.Path("import.sfc"), folder_.Path("bad.txt")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(folder_.Read("import.sfc") == Headerless(edited_));
}

void TestCliForms::standardStreams()
{
    const QByteArray headerless = Chars(Headerless(original_));
    const CliOptions fromOriginal{{}, Chars(original_), {}};

    // The dash can stand next to an ordinary file name, and messages call it "standard input". The
    // advice about the missing header does not count as a failure, so the exit status stays 0.
    const CliRun check = RunCli({"check", "-", folder_.Path("original.sfc")}, fromOriginal);
    QCOMPARE(check.out, "standard input: recognised (headered)\n" + folder_.Path("original.sfc")
                            + ": recognised (headerless); the editor opens only the headered image: add the "
                              "512-byte copier header with 'kelvarin-cli header add "
                            + folder_.Path("original.sfc") + " -o OUT'\n");
    QCOMPARE(check.exitCode, 0);

    // The input is 600000 bytes long, but the message gives only the limit of 524800 that it
    // exceeds.
    const CliRun notRom = RunCli({"check", "-"}, {{}, QByteArray(600000, 'x'), {}});
    QCOMPARE(notRom.out, QString("standard input: wrong size (more than 524800 bytes)\n"));
    QCOMPARE(notRom.exitCode, 1);

    const CliRun exported = RunCli({"export", "-", "--level", "3"}, fromOriginal);
    QCOMPARE(exported.out, RunCli({"export", folder_.Path("original.sfc"), "--level", "3"}).out);
    QCOMPARE(exported.exitCode, 0);

    // The two inputs differ in form but hold the same levels. Diff compares cells and not file
    // bytes, so it finds nothing and exits with 0.
    const CliRun diff = RunCli({"diff", "-", folder_.Path("original.sfc")}, fromOriginal);
    QCOMPARE(diff.out, QString("0 cells differ\n"));
    QCOMPARE(diff.exitCode, 0);

    // A whole image through header strip, from standard input to standard output.
    QProcess strip;
    strip.start(CliProgram(), {"header", "strip", "-", "-o", "-"});
    QVERIFY(strip.waitForStarted());
    strip.write(Chars(original_));
    // Closing the channel marks the end of the input. Without it the tool could go on waiting for
    // more bytes and waitForFinished would time out.
    strip.closeWriteChannel();
    QVERIFY(strip.waitForFinished());
    QCOMPARE(strip.exitCode(), 0);
    QCOMPARE(strip.readAllStandardError(), QByteArray());
    QVERIFY(strip.readAllStandardOutput() == headerless);

    QProcess patch;
    // A dash has no file ending to choose the format by, so --format names it.
    patch.start(CliProgram(), {"patch", folder_.Path("original.smc"), folder_.Path("edited.smc"), "-o", "-",
                               "--format", "bps"});
    QVERIFY(patch.waitForFinished());
    QCOMPARE(patch.exitCode(), 0);
    QVERIFY(patch.readAllStandardOutput() == Chars(folder_.Read("made-from-headered.bps")));

    // Here the patch and not the ROM comes from standard input, so no file name is there to show
    // that it is an IPS.
    const CliRun applied = RunCli({"apply", folder_.Path("original.smc"), "-", "-o", folder_.Path("piped.smc")},
                                  {{}, Chars(folder_.Read("made.ips")), {}});
    QCOMPARE(applied.err, QString());
    QCOMPARE(applied.exitCode, 0);
    QVERIFY(folder_.Read("piped.smc") == edited_);
}

void TestCliForms::warnings()
{
    // The two files are the same image in different forms. The default BPS leaves the header out,
    // so it has nothing to change; that is worth a warning but is not an error, and the patch is
    // still written.
    const CliRun same = RunCli({"patch", folder_.Path("original.smc"), folder_.Path("original.sfc"), "-o",
                                folder_.Path("same.bps")});
    QCOMPARE(same.err, "kelvarin-cli: " + folder_.Path("original.sfc") + ": warning: holds the same levels as "
                           + folder_.Path("original.smc") + "; the patch changes nothing\n");
    QCOMPARE(same.exitCode, 0);
    const CliRun applied = RunCli({"apply", folder_.Path("original.smc"), folder_.Path("same.bps"), "-o",
                                   folder_.Path("same.smc")});
    QCOMPARE(applied.exitCode, 0);
    // Even an empty patch takes the headered file through the removal and return of its header,
    // and that must give back the same bytes.
    QVERIFY(folder_.Read("same.smc") == original_);

    // An IPS patch that writes over the title: the result is written, with a warning.
    folder_.Write("title.ips", QByteArray("PATCH\x00\x81\xC0\x00\x03sfc" "EOF", 16));
    const CliRun title = RunCli({"apply", folder_.Path("original.smc"), folder_.Path("title.ips"), "-o",
                                 folder_.Path("title.smc")});
    QCOMPARE(title.err, "kelvarin-cli: " + folder_.Path("title.smc")
                            + ": warning: the result is no longer a ROM image of the game (wrong title); written "
                              "all the same\n");
    QCOMPARE(title.exitCode, 0);
    // Only the three patched bytes may differ. 0x81C0 counts the header, so in the headerless
    // image the place would be 0x7FC0.
    Bytes expected = original_;
    expected[0x81C0] = 's';
    expected[0x81C1] = 'f';
    expected[0x81C2] = 'c';
    QVERIFY(folder_.Read("title.smc") == expected);
}

void TestCliForms::namesThatAreNoText()
{
#ifdef _WIN32
    QSKIP("Windows names files in UTF-16 text, not in bytes, and has no /bin/sh to pass such a byte");
#endif
    // A name holding the byte 0xFF, made and read back through the shell.
    const CliRun strip = RunShell(folder_.path(), "\"$CLI\" header strip original.smc -o \"$(printf 'rom\\377.sfc')\"");
    QCOMPARE(strip.err, QString());
    QCOMPARE(strip.exitCode, 0);
    // The path is put together from bytes, because a QString could not carry 0xFF through to the
    // file system unchanged.
    const fs::path odd = fs::path(QFile::encodeName(folder_.path()).toStdString()) / "rom\xFF.sfc";
    QVERIFY(fs::exists(odd));
    QVERIFY(ReadFileBytes(odd) == Headerless(original_));

    const CliRun check = RunShell(folder_.path(), "\"$CLI\" check \"$(printf 'rom\\377.sfc')\"");
    // For display the byte is replaced by U+FFFD, in UTF-8 the bytes EF BF BD. Only the start is
    // compared, as the advice about adding a header follows on the same line.
    QVERIFY2(check.out.startsWith(QString::fromUtf8("rom\xEF\xBF\xBD.sfc: recognised (headerless);")),
             qPrintable(check.out));
    QCOMPARE(check.exitCode, 0);

    const CliRun exported = RunShell(folder_.path(), "\"$CLI\" export \"$(printf 'rom\\377.sfc')\" --level 0");
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.out, RunCli({"export", folder_.Path("original.smc"), "--level", "0"}).out);

    // The same replacement has to work in an error message, and the name must still lead to the
    // ordinary "not found" with exit status 1.
    const CliRun missing = RunShell(folder_.path(), "\"$CLI\" export \"$(printf 'gone\\377.sfc')\"");
    QCOMPARE(missing.err, QString::fromUtf8("kelvarin-cli: gone\xEF\xBF\xBD.sfc: not found\n"));
    QCOMPARE(missing.exitCode, 1);
}

// The guiless main needs no display. The .moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliForms)
#include "test_cli_forms.moc"
