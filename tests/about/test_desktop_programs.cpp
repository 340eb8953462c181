// The system-information tool on a system without the Windows registry:
// which program on PATH is named for which desktop. Every row lays its
// programs out in a temporary folder and searches the PATH it is given.

#include "core/registry/sys_info.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvarin;
using namespace kelvarin::testing;

// Runs the real search against real files. Each row gets a new folder, its own environment and its
// own working directory, and the last two are put back before the result is compared.
class TestDesktopPrograms : public QObject {
    Q_OBJECT

private slots:
    void choosesTheDesktopsProgram_data()
    {
        QTest::addColumn<QString>("searchPath"); // "{root}" stands for the temporary folder
        QTest::addColumn<QString>("desktop");
        // Below {root}: a program, or "text:" a file without execute
        // permission, "folder:" a folder, "link:" a link to a program.
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("command"); // empty: none found

        // The local folder comes first, so a program found there wins over the same program in
        // usr/bin.
        const QString path = "{root}/usr/local/bin:{root}/usr/bin";
        QTest::newRow("nothing installed") << path << "GNOME" << QStringList{} << "";
        QTest::newRow("hardinfo2 under no desktop") << path << "" << QStringList{"usr/bin/hardinfo2"}
                                                    << "{root}/usr/bin/hardinfo2";
        QTest::newRow("hardinfo2 before hardinfo")
            << path << "" << QStringList{"usr/bin/hardinfo", "usr/bin/hardinfo2"} << "{root}/usr/bin/hardinfo2";
        QTest::newRow("hardinfo when there is no hardinfo2") << path << "" << QStringList{"usr/bin/hardinfo"}
                                                             << "{root}/usr/bin/hardinfo";
        QTest::newRow("first folder of the search path wins")
            << path << "" << QStringList{"usr/bin/hardinfo2", "usr/local/bin/hardinfo2"}
            << "{root}/usr/local/bin/hardinfo2";
        QTest::newRow("KDE: its info center first")
            << path << "KDE" << QStringList{"usr/bin/hardinfo2", "usr/bin/kinfocenter"}
            << "{root}/usr/bin/kinfocenter";
        // Same info center as in the row above, but LXQt gives it no priority, so hardinfo is
        // taken although both are present.
        QTest::newRow("elsewhere the KDE info center comes after hardinfo")
            << path << "LXQt" << QStringList{"usr/bin/kinfocenter", "usr/bin/hardinfo"} << "{root}/usr/bin/hardinfo";
        QTest::newRow("KDE info center under any desktop") << path << "" << QStringList{"usr/bin/kinfocenter"}
                                                           << "{root}/usr/bin/kinfocenter";
        // The desktop is a colon-separated list and one matching entry is enough. The settings
        // program then beats hardinfo2, and its panel is passed as an argument after the path.
        QTest::newRow("GNOME: its settings' about panel, desktop list with a vendor name")
            << path << "ubuntu:GNOME" << QStringList{"usr/bin/hardinfo2", "usr/bin/gnome-control-center"}
            << "{root}/usr/bin/gnome-control-center info-overview";
        QTest::newRow("Unity: the GNOME settings' about panel")
            << path << "Unity" << QStringList{"usr/bin/gnome-control-center"}
            << "{root}/usr/bin/gnome-control-center info-overview";
        QTest::newRow("GNOME settings not used outside GNOME")
            << path << "KDE" << QStringList{"usr/bin/gnome-control-center"} << "";
        QTest::newRow("Cinnamon: its system info module")
            << path << "X-Cinnamon" << QStringList{"usr/bin/cinnamon-settings"}
            << "{root}/usr/bin/cinnamon-settings info";
        QTest::newRow("XFCE, named in small letters") << path << "xfce" << QStringList{"usr/bin/xfce4-about"}
                                                      << "{root}/usr/bin/xfce4-about";
        QTest::newRow("XFCE's about box not used elsewhere") << path << "GNOME" << QStringList{"usr/bin/xfce4-about"}
                                                             << "";
        // A null string leaves the desktop unset, whereas "" in the other rows sets it to an empty
        // value. Both have to count as no particular desktop.
        QTest::newRow("no desktop named") << path << QString() << QStringList{"usr/bin/xfce4-about"} << "";
        // The working directory is {root} while the search runs.
        QTest::newRow("empty and relative folders skipped")
            << "::bin:.:{root}/usr/bin" << "" << QStringList{"bin/hardinfo2", "hardinfo2", "folder:usr/bin"} << "";
        // The command is one line of text, so a path with a blank needs quotes to stay in one
        // piece. Paths without a blank are expected unquoted.
        QTest::newRow("folder with a blank is quoted") << "{root}/opt/my tools" << ""
                                                       << QStringList{"opt/my tools/hardinfo"}
                                                       << "'{root}/opt/my tools/hardinfo'";
        QTest::newRow("no search path") << "" << "KDE" << QStringList{"usr/bin/kinfocenter"} << "";
        QTest::newRow("a file without execute permission is no program")
            << path << "" << QStringList{"text:usr/local/bin/hardinfo2", "usr/bin/hardinfo2"}
            << "{root}/usr/bin/hardinfo2";
        QTest::newRow("a folder named like the program is no program")
            << path << "" << QStringList{"folder:usr/local/bin/hardinfo2", "usr/bin/hardinfo2"}
            << "{root}/usr/bin/hardinfo2";
        // The expected path is the link's own, not that of the file in the elsewhere folder it
        // points to.
        QTest::newRow("a link to a program is taken by its own name")
            << path << "" << QStringList{"link:usr/local/bin/hardinfo2"} << "{root}/usr/local/bin/hardinfo2";
        // The link's name ends in hardinfo, not hardinfo2, so the slot below points it at a
        // missing file. The search then has to go on to the next candidate.
        QTest::newRow("a link to nothing is no program")
            << path << "" << QStringList{"link:usr/local/bin/hardinfo", "usr/bin/kinfocenter"}
            << "{root}/usr/bin/kinfocenter";
    }

    void choosesTheDesktopsProgram()
    {
        QFETCH(QString, searchPath);
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QString, command);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        // The target for working links. It lies outside the searched folders, so it cannot be
        // found directly.
        QVERIFY(WriteProgram(root + "/elsewhere/program"));
        for (const QString& entry : installed) {
            // Splits at the last colon: "text:usr/bin/x" gives the kind "text" and the path
            // "usr/bin/x". An entry without a colon gives an empty kind and is written as a
            // program.
            const QString kind = entry.section(':', 0, -2);
            const QString path = root + '/' + entry.section(':', -1);
            // The false argument leaves out the execute permission. For links the parent folder
            // has to be made first, and the target depends on the name: hardinfo2 points to the
            // real program, other names to nothing.
            if (kind == "text")
                QVERIFY(WriteProgram(path, false));
            else if (kind == "folder")
                QVERIFY(QDir().mkpath(path));
            else if (kind == "link")
                QVERIFY(QDir().mkpath(QFileInfo(path).path())
                        && QFile::link(root + (entry.endsWith("hardinfo2") ? "/elsewhere/program" : "/missing"), path));
            else
                QVERIFY(WriteProgram(path));
        }

        const QString previous = QDir::currentPath();
        // Makes "bin" and "." in the search path lead to folders that do hold a hardinfo2. A
        // search that failed to skip them would find it, and the row would fail.
        QVERIFY(QDir::setCurrent(root));
        std::optional<std::string> found;
        {
            // replace() changes the fetched local copy in place. The inner block ends the changed
            // environment right after the search.
            const ScopedSearchEnvironment environment(searchPath.replace("{root}", root),
                                                      desktop.isNull() ? std::nullopt : std::optional(desktop));
            found = FindSystemInfoCommand();
        }
        // Restored before the temporary folder is removed, so that the process is not left in a
        // deleted directory.
        QDir::setCurrent(previous);
        QCOMPARE(QString::fromStdString(found.value_or("")), command.replace("{root}", root));
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestDesktopPrograms)
#include "test_desktop_programs.moc"
