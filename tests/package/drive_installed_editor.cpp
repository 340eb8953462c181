// Starts an installed editor the way its desktop launcher does (a program
// started in a folder) in a private X display, opens a synthetic ROM image
// with File > Open... and proves from the screen's pixels that level 0 is
// drawn with the installed tile pictures: every cell of the map shows, pixel
// for pixel, the picture its object number calls for, or nothing.
//
// Usage: kelvarin_drive_installed_editor PROGRAM START_FOLDER PICTURE_FOLDER ARTIFACT_FOLDER
// PICTURE_FOLDER holds the pictures the cells are compared with (the
// package's own); ARTIFACT_FOLDER receives the last screenshot. Exits 0 when
// the level is drawn, 1 with the reason on stderr otherwise.

#include "editor_screen.h"
#include "support/synthetic_rom.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cstdio>
#include <optional>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// Object numbers laid over level 0 (picture set A), cycling through the map,
// and the picture each one shows there; an empty name is a cleared cell.
struct ObjectPicture {
    ObjectNumber object;
    const char* picture;
};
constexpr std::array<ObjectPicture, 10> kLevel0Objects{{
    {0, "A0.bmp"},
    {1, "A1.bmp"},
    {3, "COMMON3.bmp"},
    {24, "COMMON24.bmp"},
    {25, "A25.bmp"},
    {44, "A44.bmp"},
    {77, "COMMON77.bmp"},
    {85, "A85.bmp"},
    {45, ""},
    {100, ""},
}};

const ObjectPicture& ObjectAt(int tileIndex) { return kLevel0Objects[tileIndex % kLevel0Objects.size()]; }

int Fail(const QString& why)
{
    std::fprintf(stderr, "installed editor: %s\n", qPrintable(why));
    return 1;
}

// Whether a 16 x 16 cell of the screen shows the picture; an empty picture
// stands for a cleared cell, which shows one colour only.
bool CellShows(const QImage& screen, QPoint topLeft, const QImage& picture)
{
    if (!QRect(QPoint(0, 0), screen.size()).contains(QRect(topLeft, QSize(16, 16))))
        return false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb seen = screen.pixel(topLeft + QPoint(x, y));
            const QRgb expected = picture.isNull() ? screen.pixel(topLeft) : picture.pixel(x, y);
            if (qRed(seen) != qRed(expected) || qGreen(seen) != qGreen(expected) || qBlue(seen) != qBlue(expected))
                return false;
        }
    }
    return true;
}

// The cells that do not show what they should, as "X,Y" texts.
QStringList WrongCells(const QImage& screen, QPoint window, int clientTop, const std::array<QImage, 10>& pictures)
{
    QStringList wrong;
    for (int index = 0; index < kTilesPerLevel; ++index) {
        const TilePosition tile = TilePosition::FromIndex(index);
        const QPoint topLeft = QPoint(window.x(), clientTop) + CellTopLeft(tile.column(), tile.row());
        if (!CellShows(screen, topLeft, pictures[index % pictures.size()]))
            wrong << QStringLiteral("%1,%2").arg(tile.column()).arg(tile.row());
    }
    return wrong;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: %s PROGRAM START_FOLDER PICTURE_FOLDER ARTIFACT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString program = arguments[1];
    const QString startFolder = arguments[2];
    const QDir pictureFolder(arguments[3]);
    const QString artifactFolder = arguments[4];

    std::array<QImage, 10> pictures;
    for (std::size_t i = 0; i < kLevel0Objects.size(); ++i) {
        const QString name = QString::fromLatin1(kLevel0Objects[i].picture);
        if (name.isEmpty())
            continue;
        pictures[i] = QImage(pictureFolder.filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (pictures[i].size() != QSize(16, 16))
            return Fail(QStringLiteral("%1 is not a 16 x 16 picture").arg(pictureFolder.filePath(name)));
    }

    XSession x;
    if (!x.failure().isEmpty())
        return Fail(x.failure());

    QTemporaryDir work;
    LevelGrid levels;
    for (int index = 0; index < kTilesPerLevel; ++index)
        levels(0, TilePosition::FromIndex(index)) = ObjectAt(index).object;
    const QString romPath = work.filePath(QStringLiteral("Nakayoshi.smc"));
    WriteFileBytes(QFile::encodeName(romPath).toStdString(), MakeSyntheticRom(levels, 7));
    ProgramOnDisplay running(x, program, startFolder, work.path());
    if (!running.failure().isEmpty())
        return Fail(running.failure());
    QProcess& editor = running.process();

    const auto mainWindow = x.waitForWindow(QStringLiteral("Kelvarin"));
    if (!mainWindow)
        return Fail(QStringLiteral("the main window did not show"));
    std::printf("installed editor: the main window shows\n");

    if (const auto failure = OpenByFileMenu(x, *mainWindow, romPath))
        return Fail(*failure);

    // Level 0 is drawn once the ROM image has loaded; the screen is read
    // until every cell is right or the time is up.
    const QPoint window = x.windowPosition(*mainWindow);
    QImage screen;
    std::optional<int> clientTop;
    QStringList wrong;
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(100)) {
        screen = x.screenshot();
        clientTop = FindClientTop(screen, window);
        if (!clientTop)
            continue;
        wrong = WrongCells(screen, window, *clientTop, pictures);
        if (wrong.isEmpty())
            break;
    }
    QDir().mkpath(artifactFolder);
    screen.save(QDir(artifactFolder).filePath(QStringLiteral("installed-editor.png")));
    if (!clientTop)
        return Fail(QStringLiteral("the editing controls did not appear after Open"));
    if (!wrong.isEmpty())
        return Fail(QStringLiteral("%1 of 143 cells do not show their picture, the first at X,Y = %2")
                        .arg(wrong.size())
                        .arg(wrong.first()));
    std::printf("installed editor: level 0 is drawn, all 143 cells show their pictures\n");

    // File > Exit ends the program normally.
    x.focus(*mainWindow);
    x.key(QStringLiteral("alt+f"));
    x.key(QStringLiteral("x"));
    if (!editor.waitForFinished(20000))
        return Fail(QStringLiteral("the editor did not end after File > Exit"));
    if (editor.exitStatus() != QProcess::NormalExit || editor.exitCode() != 0)
        return Fail(QStringLiteral("the editor ended with status %1").arg(editor.exitCode()));
    return 0;
}
