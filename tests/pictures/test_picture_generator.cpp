// The picture generator: every file the editor can ask for, as a 24-bit
// bitmap of the right size, each set in its own colours and every tile
// showing its own number.

#include "core/pictures/picture_set.h"
#include "core/pictures/tile_picture_path.h"

#include <QtEndian>
#include <QtTest>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <set>

namespace {

// Runs the picture generator as a separate process and judges it by its exit code, its error
// output and the files it leaves. One run in initTestCase fills m_dir, and most tests then read
// those files or the images held in m_tiles; the icon and refusal tests run the generator again in
// scratch directories of their own. The expected names come from the editor's own
// TilePictureFileName. Tiles are judged by their pixels: LookAt parts each face into background
// and ink, and SplitTileName tells from the file name which set and number that look belongs to.
constexpr int kLogoSize = 48;

// Runs the generator with the given arguments; gives its exit code, or -1
// when it did not finish normally.
int RunGenerator(const QStringList& arguments, QByteArray* errorOutput = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(KELVARIN_MAKE_PICTURES), arguments);
    // Waiting also fails when the program could not be started, so a missing generator gives -1
    // after no long wait; the limit is two minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    // QProcess has buffered the error output, so it can still be read after the process has ended.
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    return process.exitCode();
}

// Every file name the editor can ask for, by its own rule, plus the logo.
QSet<QString> NamesTheEditorReads()
{
    // A set, because many levels ask for the same file: 39 × 256 = 9984 questions come down to 195
    // tile names.
    QSet<QString> names{QStringLiteral("logo.bmp")};
    for (int level = 0; level < 39; ++level) {
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never reach
        // 256.
        for (int number = 0; number < 256; ++number) {
            // A number that has no picture in this level gives an empty result and adds nothing.
            if (auto name = kelvarin::TilePictureFileName(level, static_cast<std::uint8_t>(number)))
                names.insert(QString::fromStdString(*name));
        }
    }
    return names;
}

// "BOSS30.bmp" -> prefix "BOSS", number 30.
struct TileName {
    QString prefix;
    int number;
};

TileName SplitTileName(const QString& fileName)
{
    // Drops ".bmp", so the name must end in a dot and three letters. For "BOSS30.bmp" the stem is
    // "BOSS30"; the loop walks back from 6 to 4, which leaves "BOSS" and 30.
    const QString stem = fileName.chopped(4);
    qsizetype digitsAt = stem.size();
    while (digitsAt > 0 && stem.at(digitsAt - 1).isDigit())
        --digitsAt;
    return {stem.left(digitsAt), stem.mid(digitsAt).toInt()};
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. The channels are made
// linear before they are weighted, since their stored values are not proportional to light.
double Luminance(QColor colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black and white give 1.05 / 0.05 = 21.
double ContrastRatio(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A tile seen from outside: the colour just inside its bevel, and which
// pixels of its face differ from it (the drawn number), one byte a pixel.
struct TileLook {
    QRgb background;
    // Row by row, 'X' for ink and '.' for background, without any colour, so that masks from
    // differently coloured sets can be compared.
    QByteArray inkMask;
    // One entry for each ink pixel, repeats included; the legibility test counts them to prove
    // that there is a single ink colour.
    QList<QRgb> inkColours;
};

// Takes pixel (1, 1) as the background, which holds only while the drawn number stays clear of
// that corner. The outermost ring of pixels is skipped, because the bevel's colours would
// otherwise count as ink.
TileLook LookAt(const QImage& tile)
{
    TileLook look{tile.pixel(1, 1), {}, {}};
    for (int y = 1; y < kelvarin::kTilePixels - 1; ++y) {
        for (int x = 1; x < kelvarin::kTilePixels - 1; ++x) {
            const bool ink = tile.pixel(x, y) != look.background;
            look.inkMask.append(ink ? 'X' : '.');
            if (ink)
                look.inkColours.append(tile.pixel(x, y));
        }
    }
    return look;
}

} // namespace

class TestPictureGenerator : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::map<QString, QImage> m_tiles; // every tile picture, by file name

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(RunGenerator({m_dir.path()}), 0);
        // Loading is not checked here: a missing or unreadable file leaves a null image in the
        // map, and everyFileIsA24BitBitmap reports it by name.
        for (const QString& name : NamesTheEditorReads()) {
            if (name != QLatin1String("logo.bmp"))
                m_tiles[name] = QImage(m_dir.filePath(name), "BMP");
        }
    }

    void writesExactlyTheFilesTheEditorReads()
    {
        // Hidden and system files are listed too, so that a stray temporary file also breaks the
        // comparison.
        const QStringList written = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const QSet<QString> expected = NamesTheEditorReads();
        // 195 tiles and the logo. The fixed count catches a change in the naming rule, which would
        // otherwise shift the expected set unnoticed.
        QCOMPARE(expected.size(), 196);
        QCOMPARE(QSet<QString>(written.begin(), written.end()), expected);
    }

    void everyFileIsA24BitBitmap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const QString& name : NamesTheEditorReads()) {
            const int size = name == QLatin1String("logo.bmp") ? kLogoSize : kelvarin::kTilePixels;
            // One row for each file, so a failure names the file and the remaining files are still
            // checked.
            QTest::newRow(qPrintable(name)) << name << size;
        }
    }

    void everyFileIsA24BitBitmap()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        const QString path = m_dir.filePath(name);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The 14 bytes of the file header and the 40 of the information header; the offsets below
        // count from the start of the file.
        const QByteArray header = file.read(54);
        QCOMPARE(header.size(), 54);
        // The fields are read through byte pointers because offsets such as 2 and 14 are not
        // aligned for 32-bit values, and the result is the same on any host byte order.
        const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
        QCOMPARE(header.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint32>(bytes + 2), quint32(file.size())); // file size
        QCOMPARE(qFromLittleEndian<quint32>(bytes + 14), quint32(40));         // BITMAPINFOHEADER
        QCOMPARE(qFromLittleEndian<qint32>(bytes + 18), qint32(size));         // width
        QCOMPARE(qFromLittleEndian<qint32>(bytes + 22), qint32(size));         // height, bottom-up
        QCOMPARE(qFromLittleEndian<quint16>(bytes + 28), quint16(24));         // bits per pixel
        QCOMPARE(qFromLittleEndian<quint32>(bytes + 30), quint32(0));          // uncompressed

        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("bmp"));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(size, size));
    }

    void eachSetHasItsOwnColours()
    {
        std::map<QRgb, QString> setOfBackground;
        for (const auto& [name, tile] : m_tiles) {
            const TileName tileName = SplitTileName(name);
            const QRgb background = LookAt(tile).background;
            // emplace keeps an entry that is already there, so it->second is the set that used
            // this background first. A later tile of the same set passes, one of another set
            // fails.
            const auto [it, added] = setOfBackground.emplace(background, tileName.prefix);
            QVERIFY2(it->second == tileName.prefix,
                     qPrintable(name + " shares its background with set " + it->second));

            // Neighbouring numbers of a set differ in shade.
            const QString next = tileName.prefix + QString::number(tileName.number + 1) + ".bmp";
            // The last number of a run has no successor and is not compared. Only direct
            // neighbours must differ: 30 and 32 may share a shade, 30 and 31 may not.
            if (m_tiles.contains(next))
                QVERIFY2(LookAt(m_tiles.at(next)).background != background, qPrintable(name + " vs " + next));
        }
    }

    void everyTileShowsItsOwnNumberLegibly()
    {
        std::map<QByteArray, int> numberOfInk;
        std::set<int> numbers;
        for (const auto& [name, tile] : m_tiles) {
            const TileName tileName = SplitTileName(name);
            numbers.insert(tileName.number);
            const TileLook look = LookAt(tile);
            QVERIFY2(!look.inkColours.isEmpty(), qPrintable(name + " shows no number"));
            const QRgb ink = look.inkColours.front();
            // A second ink colour, such as smoothed edges would bring, fails here; it also makes
            // the single contrast check below valid for the whole number.
            QVERIFY2(look.inkColours.count(ink) == look.inkColours.size(), qPrintable(name + " mixes ink colours"));
            const double contrast = ContrastRatio(QColor(ink), QColor(look.background));
            // White ink on a background of luminance 0.18 gives 1.05 / 0.23, about 4.6, and
            // passes; at 0.20 it gives 1.05 / 0.25 = 4.2 and fails.
            QVERIFY2(contrast >= 4.5, qPrintable(name + " contrast " + QString::number(contrast)));

            // The same number looks the same in every set; different numbers never alike.
            const auto [it, added] = numberOfInk.emplace(look.inkMask, tileName.number);
            QVERIFY2(it->second == tileName.number,
                     qPrintable(name + " looks like number " + QString::number(it->second)));
        }
        // The loop catches two numbers with one look; this catches one number with two looks. If
        // 30 were drawn differently in two sets, it would add two masks but only one number.
        QCOMPARE(numberOfInk.size(), numbers.size());
    }

    void logoIsAPicture()
    {
        const QImage logo(m_dir.filePath(QStringLiteral("logo.bmp")), "BMP");
        QVERIFY(!logo.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < logo.height(); ++y) {
            for (int x = 0; x < logo.width(); ++x)
                colours.insert(logo.pixel(x, y));
        }
        QVERIFY2(colours.size() >= 10, "the logo is nearly blank");
    }

    // The Windows programs' icon holds the desktop's icons, pixel for pixel,
    // as an independent reader (Qt's own) sees them.
    void windowsIconHoldsTheDesktopIcons()
    {
        // Qt reads .ico files through an optional plugin, so its absence skips the test instead of
        // failing it.
        if (!QImageReader::supportedImageFormats().contains("ico"))
            QSKIP("this Qt reads no .ico files");
        // A directory apart from m_dir, whose exact contents another test compares.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString ico = scratch.filePath(QStringLiteral("kelvarin.ico"));
        QCOMPARE(RunGenerator({QStringLiteral("--icons"), scratch.filePath(QStringLiteral("theme"))}), 0);
        QCOMPARE(RunGenerator({QStringLiteral("--windows-icon"), ico}), 0);

        QImageReader reader(ico, "ico");
        QCOMPARE(reader.imageCount(), 4);
        QList<int> sizes;
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.width(), image.height());
            sizes << image.width();
            // Both %1 marks are replaced by the one argument: a width of 16 gives
            // theme/16x16/apps.
            const QImage desktop(scratch.filePath(
                QStringLiteral("theme/%1x%1/apps/org.kelvarin.Kelvarin.png").arg(image.width())));
            QVERIFY(!desktop.isNull());
            // Premultiplied, so that the colour of a transparent pixel counts for nothing.
            QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     desktop.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // The order in the file counts as well, smallest first. The parentheses keep the macro
        // from splitting the list at its commas.
        QCOMPARE(sizes, (QList<int>{16, 32, 48, 256}));
    }

    void refusesWhatItCannotDo_data()
    {
        // When false, the generator runs without any argument and the blocker is not used.
        QTest::addColumn<bool>("giveDirectory");
        QTest::addColumn<QString>("blocker"); // a plain file where the directory should go

        QTest::newRow("no directory given") << false << QString();
        QTest::newRow("directory is a file") << true << QStringLiteral("taken");
        QTest::newRow("parent is a file") << true << QStringLiteral("taken/pictures");
    }

    void refusesWhatItCannotDo()
    {
        QFETCH(bool, giveDirectory);
        QFETCH(QString, blocker);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QFile taken(scratch.filePath(QStringLiteral("taken")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();

        QStringList arguments;
        if (giveDirectory)
            arguments << scratch.filePath(blocker);
        QByteArray errors;
        const int exitCode = RunGenerator(arguments, &errors);
        // Greater than 0 rules out both success and the -1 that RunGenerator gives for a crash or
        // a timeout, so only a deliberate refusal passes.
        QVERIFY2(exitCode > 0, qPrintable(QString::number(exitCode)));
        QVERIFY(!errors.isEmpty());
        // A refused run must leave nothing new behind, and the size check below shows that the
        // file in the way was not written to.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("taken")});
        QCOMPARE(taken.size(), 0);
    }
};

// QImage and QColor work without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestPictureGenerator)
#include "test_picture_generator.moc"
