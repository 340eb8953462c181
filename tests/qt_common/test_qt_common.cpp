// The one picture loader and the path conversions: what loads, what is
// refused and how, and a picture directory with a name beyond ASCII.

#include "core/pictures/picture_directory.h"
#include "qt_common/file_names.h"
#include "qt_common/file_paths.h"
#include "qt_common/picture_loading.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace kelvarin;
using qt_common::PictureLoadError;

// Checks the picture loader and the conversions between QString, std::filesystem::path,
// PictureDirectory and raw file name bytes against real files in temporary directories. Each test
// is driven by a table of rows, and this declaration lets an error kind be a column of such a
// table. The conversion tests go there and back and also use the converted path to reach the file,
// since a matching text alone would not prove that the path works. Names that are not valid UTF-8
// are tried only outside Windows.
Q_DECLARE_METATYPE(PictureLoadError::Kind)

namespace {

// A picture whose top-left 8 × 8 block is one colour and the rest another.
QImage TwoColourPicture(QSize size, QColor topLeft, QColor rest)
{
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the whole picture is filled before the block is
    // painted over it.
    picture.fill(rest);
    // The painter is a temporary that ends with this statement, so nothing is painting on the
    // picture when it is returned.
    QPainter(&picture).fillRect(0, 0, 8, 8, topLeft);
    return picture;
}

} // namespace

class TestQtCommon : public QObject {
    Q_OBJECT

private slots:
    void loadsBmpPictures_data();
    void loadsBmpPictures();
    void pictureFailuresNameTheFile_data();
    void pictureFailuresNameTheFile();
    void picturesLoadFromAPictureDirectory_data();
    void picturesLoadFromAPictureDirectory();
    void pathsConvertBothWays_data();
    void pathsConvertBothWays();
#ifndef _WIN32
    void namesThatAreNoValidTextKeepTheirBytes_data();
    void namesThatAreNoValidTextKeepTheirBytes();
#endif
};

void TestQtCommon::loadsBmpPictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("a tile, read whole") << QSize(16, 16);
    // At 24 bits a pixel this is 640 × 600 × 3 = 1,152,000 bytes, just above 1,048,576; the 16 ×
    // 16 tile takes only 768 bytes of pixels.
    QTest::newRow("over a megabyte, read from the file") << QSize(640, 600);
}

void TestQtCommon::loadsBmpPictures()
{
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QImage written = TwoColourPicture(size, QColor(0x12, 0x34, 0x56), QColor(0xAB, 0xCD, 0xEF));
    const QString path = dir.filePath(QStringLiteral("A25.bmp"));
    QVERIFY(written.convertToFormat(QImage::Format_RGB888).save(path, "BMP"));

    const QImage loaded = qt_common::LoadPicture(path);
    QCOMPARE(loaded.size(), size);
    // Opposite corners with different colours reveal a picture loaded upside down, and three
    // different channel values reveal red and blue changed over.
    QCOMPARE(loaded.pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
    QCOMPARE(loaded.pixelColor(size.width() - 1, size.height() - 1), QColor(0xAB, 0xCD, 0xEF));
}

void TestQtCommon::pictureFailuresNameTheFile_data()
{
    QTest::addColumn<QString>("content"); // "missing", "directory", "empty", "garbage", "png", "fifo"
    QTest::addColumn<PictureLoadError::Kind>("kind");
    // Only a part of the message is compared, so its other words may change freely.
    QTest::addColumn<QString>("reasonPart");
    using Kind = PictureLoadError::Kind;
    QTest::newRow("missing") << "missing" << Kind::Missing << "does not exist";
    QTest::newRow("directory") << "directory" << Kind::NotAFile << "not a file";
    QTest::newRow("empty file") << "empty" << Kind::NotABitmap << "not a readable BMP";
    QTest::newRow("garbage") << "garbage" << Kind::NotABitmap << "not a readable BMP";
    QTest::newRow("a PNG under a BMP name") << "png" << Kind::NotABitmap << "not a readable BMP";
#ifndef _WIN32
    // Opening a FIFO to read normally waits until someone writes to it, so a loader that opened
    // the path before checking its type would hang here.
    QTest::newRow("FIFO (must not block)") << "fifo" << Kind::NotAFile << "not a file";
#endif
}

void TestQtCommon::pictureFailuresNameTheFile()
{
    QFETCH(QString, content);
    QFETCH(PictureLoadError::Kind, kind);
    QFETCH(QString, reasonPart);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("COMMON3.bmp"));
    if (content == "directory") {
        // The directory itself bears the picture's name, so the name alone cannot tell it from a
        // file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("COMMON3.bmp")));
#ifndef _WIN32
    } else if (content == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else if (content == "png") {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The format argument overrides the ending, which puts real PNG data under a .bmp name.
        QVERIFY(picture.save(path, "PNG"));
    } else if (content != "missing") {
        // Serves both "empty" and "garbage"; "missing" creates nothing. The QFile closes at the
        // end of this branch, so the bytes are on disk before the picture is loaded.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the BMP signature "BM" and is 47 × 4 = 188 bytes long, more than the 54
        // bytes of the usual headers, so neither the first two bytes nor the length gives it away.
        if (content == "garbage")
            file.write(QByteArray("BM this is not a bitmap at all, just some bytes").repeated(4));
    }

    try {
        // Must throw; if it returns, the next line fails the test. Only PictureLoadError is
        // caught, so another exception type does not pass for a proper refusal.
        qt_common::LoadPicture(path);
        QFAIL("the picture loaded");
    } catch (const PictureLoadError& failure) {
        QCOMPARE(failure.path(), path);
        QCOMPARE(failure.kind(), kind);
        QVERIFY2(failure.reason().contains(reasonPart), qPrintable(failure.reason()));
    }
}

void TestQtCommon::picturesLoadFromAPictureDirectory_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("ending"); // put after the folder's name in the picture directory
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("plain") << "pictures" << "" << "pictures/A25.bmp";
    QTest::newRow("beyond ASCII") << "Bilder ユーザー" << "" << "Bilder ユーザー/A25.bmp";
    // FilePath puts its own separator after the directory, so an ending of "/" leads to two in a
    // row; the row pins down that the given text is not tidied.
    QTest::newRow("separator at the end, kept") << "Bilder ユーザー" << "/" << "Bilder ユーザー//A25.bmp";
}

void TestQtCommon::picturesLoadFromAPictureDirectory()
{
    QFETCH(QString, folder);
    QFETCH(QString, ending);
    QFETCH(QString, expectedTail);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString folderPath = dir.filePath(folder);
    // Written through the folder's plain path, without the ending, so that only the loading side
    // depends on the conversions under test.
    QVERIFY(TwoColourPicture(QSize(16, 16), Qt::red, Qt::blue).save(folderPath + "/A25.bmp", "BMP"));

    // On Windows this turns the slashes into backslashes, and the directory must give back exactly
    // this text.
    const QString named = QDir::toNativeSeparators(folderPath + ending);
    const PictureDirectory pictureDir = qt_common::ToPictureDirectory(named);
    QCOMPARE(qt_common::FromPictureDirectory(pictureDir), named);
    // The text is UTF-8 on every system, whatever encoding the system's own paths use.
    QCOMPARE(pictureDir.Utf8Text(), named.toUtf8().toStdString());

    const std::filesystem::path file = pictureDir.FilePath("A25.bmp");
    QCOMPARE(qt_common::FromFilesystemPath(file),
             QDir::toNativeSeparators(dir.path() + "/" + expectedTail));
    // The overload that takes a filesystem path, here the very path that the directory built.
    const QImage loaded = qt_common::LoadPicture(file);
    QCOMPARE(loaded.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(loaded.pixelColor(15, 15), QColor(Qt::blue));
}

void TestQtCommon::pathsConvertBothWays_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII") << "rom.sfc";
    QTest::newRow("accents") << "Ébauche été.sfc";
    QTest::newRow("CJK") << "なかよし.sfc";
    // BMP here is Unicode's Basic Multilingual Plane, not the bitmap format: this character takes
    // two UTF-16 units in a QString and four bytes in UTF-8.
    QTest::newRow("outside the BMP") << "level 😀.sfc";
}

void TestQtCommon::pathsConvertBothWays()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The five bytes mark the file: finding that size through the converted path shows that it
    // leads to this file.
    QCOMPARE(file.write("12345"), qint64(5));
    // Writes out what QFile still buffers; before that, the size on disk could be read as 0.
    file.close();

    const std::filesystem::path converted = qt_common::ToFilesystemPath(path);
    QCOMPARE(std::filesystem::file_size(converted), std::uintmax_t(5));
    QCOMPARE(qt_common::FromFilesystemPath(converted), path);
}

#ifndef _WIN32
// A file name is bytes on these systems: one that is not valid UTF-8 must
// still name its file after a trip through QString, and show as U+FFFD.
void TestQtCommon::namesThatAreNoValidTextKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    // The byte 0xFF never occurs in UTF-8. A \x escape runs on over all hex digits that follow, so
    // a new row must not put a letter from a to f or a digit right after one.
    QTest::newRow("a lone 0xFF") << QByteArray("rom\xFF.sfc") << QString::fromUtf8("rom\uFFFD.sfc");
    // 0xC9 and 0xE9 each announce a longer sequence, but "t" and "." follow, so each is bad alone.
    QTest::newRow("Latin-1 accents") << QByteArray("\xC9t\xE9.smc") << QString::fromUtf8("\uFFFDt\uFFFD.smc");
    // 0xE3 announces three bytes and the dot comes too early; each of the two bytes left over
    // shows as its own mark.
    QTest::newRow("a cut UTF-8 sequence") << QByteArray("a\xE3\x81.sfc") << QString::fromUtf8("a\uFFFD\uFFFD.sfc");
    // The three bytes would decode to U+DC80, half of a surrogate pair, which UTF-8 does not
    // allow; all three are shown as bad.
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xB2\x80.sfc")
                                          << QString::fromUtf8("\uFFFD\uFFFD\uFFFD.sfc");
    // 0xC3 0xA4 is a proper ä and must survive, while the stray 0x80 after it becomes a mark.
    QTest::newRow("valid UTF-8 beside bad bytes") << QByteArray("\xC3\xA4\x80.sfc") << QString::fromUtf8("\u00E4\uFFFD.sfc");
}

void TestQtCommon::namesThatAreNoValidTextKeepTheirBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Built from the raw bytes without the functions under test, so that it can serve as the
    // reference for them.
    const std::filesystem::path onDisk = std::filesystem::path(dir.path().toStdString()) / name.toStdString();
    {
        // std::fopen takes the name as bytes, which keeps Qt's own file name decoding out of the
        // setup.
        std::FILE* file = std::fopen(onDisk.c_str(), "wb");
        QVERIFY(file);
        QCOMPARE(std::fwrite("12345", 1, 5, file), std::size_t(5));
        std::fclose(file);
    }

    const QString decoded = qt_common::DecodeName(name);
    // The decoded name must keep every byte, while the shown form may lose them: 0xC9 and 0xE9
    // both show as U+FFFD and could not be told apart again.
    QCOMPARE(qt_common::EncodeName(decoded), name);
    QCOMPARE(qt_common::ShownName(decoded), shown);
    const QString path = dir.path() + QLatin1Char('/') + decoded;
    const std::filesystem::path converted = qt_common::ToFilesystemPath(path);
    QCOMPARE(converted, onDisk);
    QCOMPARE(std::filesystem::file_size(converted), std::uintmax_t(5));
    QCOMPARE(qt_common::FromFilesystemPath(converted), path);
}
#endif

// Painting a plain rectangle on a QImage needs no GUI application, so this runs without a display.
QTEST_GUILESS_MAIN(TestQtCommon)
#include "test_qt_common.moc"
