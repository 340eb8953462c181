// render through the built tool: the PNG compared pixel by pixel with the
// cell pictures of a picture folder made here, and where the pictures come from.

#include "cli_runner.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/picture_loading.h"
#include "support/picture_folder.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// Edge of a cell in pixels at scale 1: 13 columns give a width of 208, 11 rows a height of 176.
constexpr int kCell = 16;


// The editor's verdict on a picture file: "" when it loads, else why not.
QString EditorVerdict(const QString& path)
{
    // Turns the loader's exception into text, so a test can set the verdict beside the tool's
    // refusal. The loaded picture itself is dropped.
    try {
        qt_common::LoadPicture(path);
        return QString();
    } catch (const qt_common::PictureLoadError& failure) {
        return failure.reason();
    }
}

LevelGrid RenderedLevels()
{
    LevelGrid grid;
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        // The cell's index is its object number, so tile 85 at row 6, column 7 holds object 85.
        // That makes the expected picture of a cell easy to work out.
        grid(0, TilePosition::FromIndex(tile)) = static_cast<ObjectNumber>(tile);            // set A, 0 to 142
        // The numbers start at 20 and wrap after 89: tile 69 holds 89, tile 70 holds 0, and the
        // last, tile 142, holds 162 % 90 = 72.
        grid(26, TilePosition::FromIndex(tile)) = static_cast<ObjectNumber>((tile + 20) % 90); // BOSS
        grid(5, TilePosition::FromIndex(tile)) = 200;                                         // nothing at all
    }
    return grid;
}

// The image the editor's map would show, from the picture files themselves.
void CompareWithCellPictures(const QImage& rendered, const LevelGrid& grid, int level, const QString& pictureDir,
                             int scale)
{
    // A failed check leaves just this helper. The test counts as failed, but its caller goes on
    // with the next line.
    QCOMPARE(rendered.size(), QSize(208 * scale, 176 * scale));
    for (int tile = 0; tile < kTilesPerLevel; ++tile) {
        const TilePosition position = TilePosition::FromIndex(tile);
        const auto name = TilePictureFileName(level, grid(level, position));
        // An object without a picture gives a null QImage, which has no valid point, so the loop
        // below wants its whole cell transparent.
        const QImage picture = name ? QImage(pictureDir + "/" + QString::fromStdString(*name)) : QImage();
        // Without this check, a picture that did not load would pass for an object that has none.
        QVERIFY(!name || !picture.isNull());
        for (int y = 0; y < kCell * scale; ++y) {
            for (int x = 0; x < kCell * scale; ++x) {
                const QRgb got =
                    rendered.pixel(position.column() * kCell * scale + x, position.row() * kCell * scale + y);
                // Whole-number division spreads each source pixel over a square of scale by scale:
                // at scale 3, x from 0 to 2 reads column 0, and x = 47 reads column 15. Smoothing
                // in the tool would show up as a difference.
                const QPoint source(x / scale, y / scale);
                if (picture.valid(source)) {
                    if (got != picture.pixel(source))
                        QFAIL(qPrintable(QStringLiteral("cell %1 pixel %2,%3").arg(tile).arg(x).arg(y)));
                } else if (qAlpha(got) != 0) {
                    // This also covers the part of a cell that a picture smaller than 16 by 16
                    // leaves free.
                    QFAIL(qPrintable(QStringLiteral("cell %1 pixel %2,%3 not transparent").arg(tile).arg(x).arg(y)));
                }
            }
        }
    }
}

} // namespace

class TestCliRender : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, and skips them if it fails.
    void initTestCase();
    void renderMatchesTheCellPictures_data();
    void renderMatchesTheCellPictures();
    void aLevelWithoutPicturesNeedsNoFiles();
    void picturesComeFromTheWorkingDirectoryByDefault();
    void theInstalledPictureDirectoryComesFirst();
    void withoutItsPictureProgramTheToolSaysSo_data();
    void withoutItsPictureProgramTheToolSaysSo();
    void refusesExactlyWhatTheEditorRefuses_data();
    void refusesExactlyWhatTheEditorRefuses();
    void missingPicturesAreCounted();
    void aHeaderlessImageFromStandardInputToStandardOutput();

private:
    // Shared by the tests of this class, so each output needs a name of its own. Tests that remove
    // or replace pictures work in a local CliFolder and leave pictures_ whole for the rest.
    CliFolder folder_;
    QString pictures_;
    QString rom_;
};

void TestCliRender::initTestCase()
{
    QVERIFY(folder_.isValid());
    QVERIFY(QDir(folder_.path()).mkdir("pictures"));
    pictures_ = folder_.Path("pictures");
    WriteTellingPictures(pictures_);
    rom_ = folder_.WriteRom("rom.sfc", RenderedLevels());
}

void TestCliRender::renderMatchesTheCellPictures_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("scale");
    QTest::newRow("level 0") << 0 << 1;
    QTest::newRow("level 0, 3 times") << 0 << 3;
    QTest::newRow("level 26, twice") << 26 << 2;
}

void TestCliRender::renderMatchesTheCellPictures()
{
    QFETCH(int, level);
    QFETCH(int, scale);
    const QString png = folder_.Path(QStringLiteral("level%1x%2.png").arg(level).arg(scale));
    const CliRun run = RunCli({"render", rom_, "--level", QString::number(level), "-o", png, "--pictures", pictures_,
                               "--scale", QString::number(scale)});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 0);

    // Naming the format makes Qt read the file as PNG and nothing else, so the extension alone
    // does not satisfy the test.
    const QImage rendered(png, "PNG");
    QVERIFY(!rendered.isNull());
    CompareWithCellPictures(rendered, RenderedLevels(), level, pictures_, scale);
    // A few cells named outright: A0, COMMON3, A85, and none for 86.
    const int s = scale;
    // These colours are written out, not read from the picture files, so they also guard the
    // comparison above. Tile 85 is 6 * 13 + 7, hence row 6, column 7; the point lies two source
    // pixels right and one down in its cell.
    if (level == 0) {
        QCOMPARE(rendered.pixel(0, 0), qRgb(1 * 28, 0, 0));
        QCOMPARE(rendered.pixel(3 * 16 * s, 0), qRgb(0, 3, 0));
        QCOMPARE(rendered.pixel(7 * 16 * s + 2 * s, 6 * 16 * s + s), qRgb(1 * 28, 85, 33));
        QCOMPARE(qAlpha(rendered.pixel(8 * 16 * s, 6 * 16 * s)), 0);
    }
}

void TestCliRender::aLevelWithoutPicturesNeedsNoFiles()
{
    QVERIFY(QDir(folder_.path()).mkpath("empty"));
    const QString png = folder_.Path("blank.png");
    // Level 5 holds object 200 throughout, which has no picture. The empty directory is therefore
    // no error, while a level that needs a missing file is refused.
    const CliRun run = RunCli({"render", rom_, "--level", "5", "-o", png, "--pictures", folder_.Path("empty")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QImage rendered(png);
    QCOMPARE(rendered.size(), QSize(208, 176));
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            QCOMPARE(qAlpha(rendered.pixel(x, y)), 0);
}

void TestCliRender::picturesComeFromTheWorkingDirectoryByDefault()
{
    const QString png = folder_.Path("default.png");
    CliOptions options;
    // No --pictures is given, so the working directory is the one hint the tool has to these
    // pictures.
    options.workingDirectory = pictures_;
    const CliRun run = RunCli({"render", rom_, "--level", "0", "-o", png}, options);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    CompareWithCellPictures(QImage(png), RenderedLevels(), 0, pictures_, 1);
}

void TestCliRender::theInstalledPictureDirectoryComesFirst()
{
#ifdef _WIN32
    QSKIP("Windows has no installed bin and share layout: its zip keeps the tool, its DLLs and the pictures in "
          "one folder");
#endif
    // An installed layout: <prefix>/bin/kelvarin-cli and <prefix>/share/kelvarin/pictures.
    const QString prefix = folder_.Path("prefix");
    QVERIFY(QDir().mkpath(prefix + "/bin"));
    QVERIFY(QDir().mkpath(prefix + "/share/kelvarin/pictures"));
    const QString program = prefix + "/bin/kelvarin-cli";
    // QFile::copy takes the permissions along, so the copy can be run. The tool has to start from
    // this bin folder, as it looks for the pictures relative to its own place.
    QVERIFY(QFile::copy(CliProgram(), program));
#ifdef KELVARIN_CLI_PICTURES_PATH
    // The picture program that draws, where the tool installs it.
    const QString libexec = prefix + "/" KELVARIN_CLI_LIBEXEC_DIR;
    QVERIFY(QDir().mkpath(libexec));
    QVERIFY(QFile::copy(KELVARIN_CLI_PICTURES_PATH, libexec + "/kelvarin-cli-pictures"));
#endif
    // The argument 3 makes these pictures differ from those in pictures_; with equal ones the
    // comparison could not tell which folder was used.
    WriteTellingPictures(prefix + "/share/kelvarin/pictures", 3);

    const QString png = folder_.Path("installed.png");
    CliOptions options;
    options.program = program;
    options.workingDirectory = pictures_; // other pictures here: not used
    const CliRun run = RunCli({"render", rom_, "--level", "26", "-o", png}, options);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    CompareWithCellPictures(QImage(png), RenderedLevels(), 26, prefix + "/share/kelvarin/pictures", 1);

    // --pictures still decides when given.
    const CliRun chosen = RunCli({"render", rom_, "--level", "26", "-o", png, "--pictures", pictures_}, options);
    QCOMPARE(chosen.exitCode, 0);
    CompareWithCellPictures(QImage(png), RenderedLevels(), 26, pictures_, 1);

    // An installed folder without the pictures leaves the working directory's.
    QVERIFY(QDir(prefix + "/share/kelvarin/pictures").removeRecursively());
    // The directory is made again but left empty: its mere existence must not keep the tool from
    // falling back to the working directory. This step comes last because it destroys the
    // installed pictures.
    QVERIFY(QDir().mkpath(prefix + "/share/kelvarin/pictures"));
    const CliRun emptied = RunCli({"render", rom_, "--level", "26", "-o", png}, options);
    QCOMPARE(emptied.err, QString());
    QCOMPARE(emptied.exitCode, 0);
    CompareWithCellPictures(QImage(png), RenderedLevels(), 26, pictures_, 1);
}

void TestCliRender::withoutItsPictureProgramTheToolSaysSo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("render") << QStringList{"render", "{rom}", "--level", "0", "-o", "{d}/x.png"};
    QTest::newRow("tiled export") << QStringList{"tiled", "export", "{rom}", "-o", "{d}/maps"};
    // Even the help of render needs the picture program, so it fails with the same message and
    // exit code 1.
    QTest::newRow("render --help") << QStringList{"render", "--help"};
}

void TestCliRender::withoutItsPictureProgramTheToolSaysSo()
{
#ifndef KELVARIN_CLI_PICTURES_PATH
    QSKIP("the tool draws by itself here");
#else
    // kelvarin-cli alone, neither beside its picture program nor installed.
    QFETCH(QStringList, arguments);
    const QString lonely = folder_.Path("lonely");
    QVERIFY(QDir().mkpath(lonely + "/bin"));
    const QString program = lonely + "/bin/kelvarin-cli";
    // The rows share this folder, and QFile::copy does not overwrite, so from the second row on
    // the copy already there is used.
    QVERIFY(QFile::exists(program) || QFile::copy(CliProgram(), program));
    arguments.replaceInStrings("{rom}", rom_).replaceInStrings("{d}", lonely);
    CliOptions options;
    options.program = program;
    const CliRun run = RunCli(arguments, options);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("kelvarin-cli: kelvarin-cli-pictures: not found beside kelvarin-cli nor in "
                                     "../" KELVARIN_CLI_LIBEXEC_DIR " from its folder; render and tiled export "
                                     "need it\n"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(lonely + "/x.png"));
#endif
}

void TestCliRender::refusesExactlyWhatTheEditorRefuses_data()
{
    // What stands under the name COMMON84.bmp, which level 0 needs.
    QTest::addColumn<QString>("kind");   // "missing", "folder", or a format Qt writes
    QTest::addColumn<QString>("reason"); // render's refusal; "" when it draws the level
    QTest::newRow("a BMP") << "BMP" << "";
    QTest::newRow("missing") << "missing"
                             << "picture file missing; give the directory of the tile pictures with --pictures DIR";
    QTest::newRow("a folder of that name")
        << "folder" << "picture file missing; give the directory of the tile pictures with --pictures DIR";
    // The text begins with BM, the signature of a BMP file, so a look at the first two bytes alone
    // would let it through.
    QTest::newRow("not a picture") << "garbage" << "cannot be read as a picture";
    QTest::newRow("a PNG named .bmp") << "PNG" << "cannot be read as a picture";
    QTest::newRow("a PPM named .bmp") << "PPM" << "cannot be read as a picture";
}

void TestCliRender::refusesExactlyWhatTheEditorRefuses()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    CliFolder folder;
    WriteTellingPictures(folder.path());
    const QString picture = folder.Path("COMMON84.bmp");
    // Loaded before the file is removed, because the rows that save a picture write this one back
    // in their own format.
    const QImage drawn(picture, "BMP");
    QVERIFY(!drawn.isNull());
    QVERIFY(QFile::remove(picture));
    if (kind == "folder")
        QVERIFY(QDir(folder.path()).mkdir("COMMON84.bmp"));
    else if (kind == "garbage")
        folder.Write("COMMON84.bmp", QByteArray("BM but not a bitmap"));
    else if (kind != "missing")
        QVERIFY(drawn.save(picture, qPrintable(kind)));
    const QString png = folder.Path("out.png");

    // The editor's own loader passes the same verdict on the file.
    QCOMPARE(EditorVerdict(picture).isEmpty(), reason.isEmpty());

    const CliRun run = RunCli({"render", rom_, "--level", "0", "-o", png, "--pictures", folder.path()});
    if (reason.isEmpty()) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        CompareWithCellPictures(QImage(png), RenderedLevels(), 0, folder.path(), 1);
        return;
    }
    // The tool names the picture as the system spells its path.
    QCOMPARE(run.err, "kelvarin-cli: " + QDir::toNativeSeparators(picture) + ": " + reason + "\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!folder.Exists("out.png"));
}

void TestCliRender::missingPicturesAreCounted()
{
    CliFolder folder;
    WriteTellingPictures(folder.path());
    QStringList removed; // the first four pictures level 0 needs, in cell order
    // Collects names in cell order and takes each once, since the message counts files and not the
    // cells that use them.
    for (int tile = 0; tile < kTilesPerLevel && removed.size() < 4; ++tile) {
        const auto name = TilePictureFileName(0, RenderedLevels()(0, TilePosition::FromIndex(tile)));
        if (name && !removed.contains(QString::fromStdString(*name)))
            removed << QString::fromStdString(*name);
    }
    QCOMPARE(removed.size(), 4);
    for (const QString& name : removed)
        QVERIFY(QFile::remove(folder.Path(name)));

    const CliRun run = RunCli({"render", rom_, "--level", "0", "-o", folder.Path("out.png"), "--pictures", folder.path()});
    // Four is the smallest count that shows the cut: three names are listed, and ", ..." stands
    // for the fourth.
    QCOMPARE(run.err, "kelvarin-cli: " + QDir::toNativeSeparators(folder.path())
                          + ": 4 picture files the level needs are missing (" + removed.mid(0, 3).join(", ")
                          + ", ...); give the directory of the tile pictures with --pictures DIR\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!folder.Exists("out.png"));
}

void TestCliRender::aHeaderlessImageFromStandardInputToStandardOutput()
{
    const Bytes headerless = Headerless(folder_.Read("rom.sfc"));

    QProcess render;
    render.start(CliProgram(), {"render", "-", "--level", "26", "-o", "-", "--pictures", pictures_});
    QVERIFY(render.waitForStarted());
    render.write(reinterpret_cast<const char*>(headerless.data()), qint64(headerless.size()));
    // Ends the tool's standard input. A reader waiting for the end of the image would otherwise
    // hang until waitForFinished gives up.
    render.closeWriteChannel();
    QVERIFY(render.waitForFinished());
    QCOMPARE(render.readAllStandardError(), QByteArray());
    QCOMPARE(render.exitCode(), 0);
    QImage png;
    // Standard output must hold the PNG and nothing before it, as a line of text at its start
    // would spoil the signature.
    QVERIFY(png.loadFromData(render.readAllStandardOutput(), "PNG"));
    CompareWithCellPictures(png, RenderedLevels(), 26, pictures_, 1);
}

// Starts a QCoreApplication without a display; QImage does not need a GUI application.
QTEST_GUILESS_MAIN(TestCliRender)
#include "test_cli_render.moc"
