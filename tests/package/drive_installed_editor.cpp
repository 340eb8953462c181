// Starts an installed editor the way its launcher does (a program started in
// a folder) in a private X display, opens a synthetic ROM image with
// File > Open... and proves from the screen's pixels that level 0 is drawn
// with the installed tile pictures: every cell of the map shows, pixel for
// pixel, the picture its object number calls for, or nothing.
//
// Usage: kelvarin_drive_installed_editor [--wine] [--cli CLI] PROGRAM START_FOLDER PICTURE_FOLDER ARTIFACT_FOLDER
// PICTURE_FOLDER holds the pictures the cells are compared with (the
// package's own); ARTIFACT_FOLDER receives the last screenshot. With --wine,
// PROGRAM is a Windows program, started by Wine in a fresh prefix of its own,
// as from Explorer. With --cli, CLI (kelvarin-cli, started the same way) must
// then recognise the same image with its check command, and, started in
// another folder, render level 0 with the installed pictures that it finds by
// itself. Exits 0 when all is well, 1 with the reason on stderr otherwise.

#include "drawn_level.h"
#include "editor_screen.h"
#include "support/synthetic_rom.h"
#include "support/wait_until.h"
#include "wine_prefix.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <optional>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

int Fail(const QString& why)
{
    std::fprintf(stderr, "installed editor: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    bool underWine = false;
    QString cli;
    while (!arguments.isEmpty() && arguments.first().startsWith(QStringLiteral("--"))) {
        const QString option = arguments.takeFirst();
        if (option == QStringLiteral("--wine"))
            underWine = true;
        else if (option == QStringLiteral("--cli") && !arguments.isEmpty())
            cli = arguments.takeFirst();
        else
            arguments = QStringList(); // shows the usage below
    }
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: %s [--wine] [--cli CLI] PROGRAM START_FOLDER PICTURE_FOLDER ARTIFACT_FOLDER\n",
                     argv[0]);
        return 2;
    }
    const QString program = arguments[0];
    const QString startFolder = arguments[1];
    const QDir pictureFolder(arguments[2]);
    const QString artifactFolder = arguments[3];

    Level0Pictures pictures;
    if (const auto failure = pictures.load(pictureFolder))
        return Fail(*failure);

    XSession x;
    if (!x.failure().isEmpty())
        return Fail(x.failure());
    std::optional<WinePrefix> wine;
    if (underWine) {
        wine.emplace(x);
        if (!wine->failure().isEmpty())
            return Fail(wine->failure());
    }

    QTemporaryDir work;
    const QString romPath = work.filePath(QStringLiteral("Nakayoshi.smc"));
    WriteFileBytes(QFile::encodeName(romPath).toStdString(), MakeSyntheticRom(LevelsWithKnownPictures(), 7));
    std::optional<ProgramOnDisplay> running;
    if (wine)
        running.emplace(x, wine->wine(), startFolder, work.path(), QStringList{program}, wine->settings());
    else
        running.emplace(x, program, startFolder, work.path());
    if (!running->failure().isEmpty())
        return Fail(running->failure());
    QProcess& editor = running->process();

    // Wine's first window of a prefix may take a while.
    const auto mainWindow = x.waitForWindow(QStringLiteral("Kelvarin"), 60000);
    if (!mainWindow)
        return Fail(QStringLiteral("the main window did not show"));
    std::printf("installed editor: the main window shows\n");

    const QString typedPath = wine ? WinePrefix::WindowsPath(romPath) : romPath;
    if (const auto failure = OpenByFileMenu(x, *mainWindow, typedPath))
        return Fail(*failure);

    // Level 0 is drawn once the ROM image has loaded; the screen is read
    // until every cell is right or the time is up.
    const QPoint window = x.windowPosition(*mainWindow);
    QImage screen;
    std::optional<int> clientTop;
    QStringList wrong;
    WaitUntil(
        [&] {
            screen = x.screenshot();
            clientTop = FindClientTop(screen, window);
            if (!clientTop)
                return false;
            wrong = pictures.wrongCells(screen, QPoint(window.x(), *clientTop));
            return wrong.isEmpty();
        },
        std::chrono::seconds(30));
    QDir().mkpath(artifactFolder);
    screen.save(QDir(artifactFolder).filePath(QStringLiteral("installed-editor.png")));
    if (!clientTop)
        return Fail(ControlsMissingAfterOpen(x));
    if (!wrong.isEmpty())
        return Fail(QStringLiteral("%1 of 143 cells do not show their picture, the first at X,Y = %2 "
                                   "(the client area's corner seen at %3,%4)")
                        .arg(wrong.size())
                        .arg(wrong.first())
                        .arg(window.x())
                        .arg(*clientTop));
    std::printf("installed editor: level 0 is drawn, all 143 cells show their pictures\n");

    // File > Exit ends the program normally.
    if (const auto failure = ExitByFileMenu(x, *mainWindow))
        return Fail(*failure);
    if (!editor.waitForFinished(20000))
        return Fail(QStringLiteral("the editor did not end after File > Exit"));
    if (editor.exitStatus() != QProcess::NormalExit || editor.exitCode() != 0)
        return Fail(QStringLiteral("the editor ended with status %1").arg(editor.exitCode()));
    if (cli.isEmpty())
        return 0;

    // kelvarin-cli check recognises the image the editor opened.
    QProcessEnvironment env = x.environment();
    if (wine)
        env.insert(wine->settings());
    const auto runCli = [&](const QString& folder, const QStringList& cliArguments, QProcess& process) {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        if (wine)
            process.start(wine->wine(), QStringList{cli} + cliArguments);
        else
            process.start(cli, cliArguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    };
    QProcess check;
    if (!runCli(startFolder, {QStringLiteral("check"), typedPath}, check))
        return Fail(QStringLiteral("kelvarin-cli check did not end"));
    const QString said = QString::fromUtf8(check.readAllStandardOutput()).trimmed();
    std::printf("installed editor: kelvarin-cli check said: %s\n", qPrintable(said));
    if (check.exitCode() != 0 || !said.endsWith(QStringLiteral(": recognised (headered)")))
        return Fail(QStringLiteral("kelvarin-cli check did not recognise the image (status %1): %2")
                        .arg(check.exitCode())
                        .arg(said + QString::fromUtf8(check.readAllStandardError())));

    // kelvarin-cli render, started in a folder without pictures, finds the
    // installed ones by itself.
    const QString png = work.filePath(QStringLiteral("level0.png"));
    QProcess render;
    if (!runCli(work.path(),
                {QStringLiteral("render"), typedPath, QStringLiteral("--level"), QStringLiteral("0"),
                 QStringLiteral("-o"), wine ? WinePrefix::WindowsPath(png) : png},
                render))
        return Fail(QStringLiteral("kelvarin-cli render did not end"));
    if (render.exitCode() != 0)
        return Fail(QStringLiteral("kelvarin-cli render, started in another folder, failed (status %1): %2")
                        .arg(render.exitCode())
                        .arg(QString::fromUtf8(render.readAllStandardError())));
    const QStringList wrongRendered = pictures.wrongCells(QImage(png), -CellTopLeft(0, 0));
    if (!wrongRendered.isEmpty())
        return Fail(QStringLiteral("%1 of 143 cells of kelvarin-cli's picture do not show their picture, the first "
                                   "at X,Y = %2")
                        .arg(wrongRendered.size())
                        .arg(wrongRendered.first()));
    std::printf("installed editor: kelvarin-cli render, started in another folder, drew all 143 cells\n");
    return 0;
}
