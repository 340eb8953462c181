// The registry of a system without one: which system-information program it
// names for which desktop, and that it answers like a registry.

#include "core/registry/desktop_registry.h"
#include "core/registry/key_value.h"
#include "core/registry/sys_info.h"
#include "core/registry/system_info_programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <set>

using namespace kelvarin;
namespace fs = std::filesystem;

namespace {

// Stands in for the disk: a path counts as a program when it is in the list with exactly the same
// spelling. Relative paths are not resolved, so "bin/hardinfo2" matches only if the search asks
// for it in that form.
ProgramTest InstalledAt(const QStringList& paths)
{
    std::set<std::string> installed;
    for (const auto& path : paths)
        installed.insert(path.toStdString());
    // The set is captured by value because the returned function outlives this call.
    return [installed](const fs::path& path) { return installed.count(path.generic_string()) != 0; };
}

// Encodes the name as Qt does for the file system, so the search is given the same bytes under
// which QFile created the file.
fs::path Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Stops at the first step that fails. The permissions come last, once the content is written.
bool WriteFile(const QString& path, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0 && file.setPermissions(permissions);
}

const QFile::Permissions kReadWrite = QFile::ReadOwner | QFile::WriteOwner;
// The two sets differ in the owner's execute bit alone, so a difference in the results of
// testsProgramFilesOnDisk() comes from that bit.
const QFile::Permissions kExecutable = kReadWrite | QFile::ExeOwner;

} // namespace

// Covers three layers: the choice of a program from a given list, the test of files on disk, and
// the registry that hands the chosen command to GetKeyValue(). The registry tests supply the
// command through a function, so they do not depend on what is installed.
class TestDesktopRegistry : public QObject {
    Q_OBJECT

private slots:
    void choosesTheDesktopsProgram_data()
    {
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("command"); // empty: none found

        const QString path = "/usr/local/bin:/usr/bin";
        QTest::newRow("nothing installed") << path << "GNOME" << QStringList{} << "";
        QTest::newRow("hardinfo2 under no desktop") << path << "" << QStringList{"/usr/bin/hardinfo2"}
                                                    << "/usr/bin/hardinfo2";
        QTest::newRow("hardinfo2 before hardinfo")
            << path << "" << QStringList{"/usr/bin/hardinfo", "/usr/bin/hardinfo2"} << "/usr/bin/hardinfo2";
        // The listing order of the installed programs does not count. The folder named first in
        // the search path decides.
        QTest::newRow("first folder of the search path wins")
            << path << "" << QStringList{"/usr/bin/hardinfo2", "/usr/local/bin/hardinfo2"}
            << "/usr/local/bin/hardinfo2";
        QTest::newRow("KDE: its info center first")
            << path << "KDE" << QStringList{"/usr/bin/hardinfo2", "/usr/bin/kinfocenter"} << "/usr/bin/kinfocenter";
        QTest::newRow("elsewhere the KDE info center comes after hardinfo")
            << path << "LXQt" << QStringList{"/usr/bin/kinfocenter", "/usr/bin/hardinfo"} << "/usr/bin/hardinfo";
        QTest::newRow("KDE info center under any desktop") << path << "" << QStringList{"/usr/bin/kinfocenter"}
                                                           << "/usr/bin/kinfocenter";
        QTest::newRow("GNOME: its settings' about panel, desktop list with a vendor name")
            << path << "ubuntu:GNOME" << QStringList{"/usr/bin/hardinfo2", "/usr/bin/gnome-control-center"}
            << "/usr/bin/gnome-control-center info-overview";
        // The program is present, but no other candidate is, so the result is empty and not a
        // fallback to these settings.
        QTest::newRow("GNOME settings not used outside GNOME")
            << path << "KDE" << QStringList{"/usr/bin/gnome-control-center"} << "";
        QTest::newRow("Cinnamon: its system info module")
            << path << "X-Cinnamon" << QStringList{"/usr/bin/cinnamon-settings"} << "/usr/bin/cinnamon-settings info";
        QTest::newRow("XFCE, named in small letters") << path << "xfce" << QStringList{"/usr/bin/xfce4-about"}
                                                      << "/usr/bin/xfce4-about";
        QTest::newRow("XFCE's about box not used elsewhere") << path << "GNOME" << QStringList{"/usr/bin/xfce4-about"}
                                                             << "";
        // The installed list holds each spelling that the empty, "bin" and "." entries could
        // produce. /usr/bin is searched but holds nothing, so a hit would mean that a relative
        // folder was used.
        QTest::newRow("empty and relative folders skipped")
            << "::bin:.:/usr/bin" << "" << QStringList{"bin/hardinfo2", "./hardinfo2", "hardinfo2"} << "";
        QTest::newRow("folder with a blank is quoted") << "/opt/my tools" << "" << QStringList{"/opt/my tools/hardinfo"}
                                                       << "'/opt/my tools/hardinfo'";
        // The program exists, yet with no folder to look in there is no fallback to a built-in
        // path.
        QTest::newRow("no search path") << "" << "KDE" << QStringList{"/usr/bin/kinfocenter"} << "";
    }

    void choosesTheDesktopsProgram()
    {
        QFETCH(QString, searchPath);
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(QString, command);
        // Search path, desktop and program test are all passed in, so neither the environment nor
        // the disk affects these rows. A missing result is compared as an empty string.
        const auto found = FindSystemInfoCommand(searchPath.toStdString(), desktop.toStdString(), InstalledAt(installed));
        QCOMPARE(QString::fromStdString(found.value_or("")), command);
    }

    void testsProgramFilesOnDisk()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(WriteFile(dir.filePath("program"), kExecutable));
        QVERIFY(WriteFile(dir.filePath("text"), kReadWrite));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QFile::link(dir.filePath("program"), dir.filePath("link")));

        QVERIFY(IsExecutableFile(Native(dir.filePath("program"))));
        // A link counts by what it points to, here a file that may be executed.
        QVERIFY(IsExecutableFile(Native(dir.filePath("link"))));
        QVERIFY(!IsExecutableFile(Native(dir.filePath("text"))));
        QVERIFY(!IsExecutableFile(Native(dir.filePath("folder"))));
        QVERIFY(!IsExecutableFile(Native(dir.filePath("missing"))));

        // A folder named like a program, and a program in the next folder.
        QTemporaryDir second;
        // The folder comes first in the search path and has the right name. Folders usually carry
        // the execute bit too, so checking that bit alone would stop the search here.
        QVERIFY(QDir(dir.path()).mkdir("hardinfo2"));
        QVERIFY(WriteFile(second.filePath("hardinfo2"), kExecutable));
        const std::string searchPath = Native(dir.path()).string() + ":" + Native(second.path()).string();
        // Without a program test as third argument the search examines the real files.
        const auto found = FindSystemInfoCommand(searchPath, "");
        QVERIFY(found);
        QCOMPARE(*found, Native(second.filePath("hardinfo2")).string());
    }

    void answersTheToolsCommandOnly()
    {
        // Counts the calls to the function below, which shows when the registry looks for a
        // program.
        int asked = 0;
        DesktopRegistry registry([&asked]() -> std::optional<std::string> {
            ++asked;
            return "/usr/bin/hardinfo2";
        });
        // Filled beforehand so that a successful read visibly replaces the old content. The
        // failing reads further down must empty it.
        std::string value = "before";
        QVERIFY(GetKeyValue(registry, kHKeyLocalMachine, kSysInfoCommandKey, kSysInfoCommandValue, value));
        QCOMPARE(value, std::string("/usr/bin/hardinfo2"));
        // Names match without regard to case, as in Windows.
        value.clear();
        QVERIFY(GetKeyValue(registry, kHKeyLocalMachine, "software\\MICROSOFT\\shared tools\\msinfo", "path", value));
        QCOMPARE(value, std::string("/usr/bin/hardinfo2"));
        QCOMPARE(asked, 2); // looked for afresh at each opening

        QVERIFY(!GetKeyValue(registry, kHKeyLocalMachine, kSysInfoDirectoryKey, kSysInfoDirectoryValue, value));
        QCOMPARE(value, std::string());
        // The key is right and only the value name differs, so the registry must check both.
        QVERIFY(!GetKeyValue(registry, kHKeyLocalMachine, kSysInfoCommandKey, "Other", value));
        // The predefined Windows root keys are 32-bit numbers sign-extended to pointer size.
        // Passing through a signed 32-bit type does the same here: 0x80000001 becomes
        // 0xFFFFFFFF80000001 on a 64-bit system.
        const RegKey currentUser = static_cast<RegKey>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
        QVERIFY(!GetKeyValue(registry, currentUser, kSysInfoCommandKey, kSysInfoCommandValue, value));
    }

    void findsNothingWithoutAProgram()
    {
        // The function finds no program, so even the right key and value name must fail, and the
        // caller's string comes back empty.
        DesktopRegistry registry([] { return std::optional<std::string>(); });
        std::string value = "before";
        QVERIFY(!GetKeyValue(registry, kHKeyLocalMachine, kSysInfoCommandKey, kSysInfoCommandValue, value));
        QCOMPARE(value, std::string());
    }

    // Sizes, a short buffer and handles behave as the Windows calls do.
    void answersLikeARegistry()
    {
        const std::string command = "'/opt/my tools/hardinfo'";
        DesktopRegistry registry([&] { return std::optional<std::string>(command); });
        RegKey key = 0;
        QCOMPARE(registry.RegOpenKeyExA(kHKeyLocalMachine, kSysInfoCommandKey, 0, 0x2003F, &key), kErrorSuccess);

        // Registry sizes include the terminating zero: the command has 24 characters, so 25 bytes
        // are needed.
        const auto needed = static_cast<std::uint32_t>(command.size() + 1);
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        // A null buffer asks for the size alone, which succeeds and fills in type and size.
        QCOMPARE(registry.RegQueryValueExA(key, "PATH", nullptr, &type, nullptr, &size), kErrorSuccess);
        QCOMPARE(type, kRegSz);
        QCOMPARE(size, needed);

        // The filler byte makes any write beyond the value visible in the last check on the
        // buffer.
        std::vector<std::uint8_t> buffer(64, 0xEE);
        // 24 bytes, one too few: the text would fit but its terminator would not. The call must
        // fail and still report the 25 bytes needed.
        size = needed - 1;
        QCOMPARE(registry.RegQueryValueExA(key, "PATH", nullptr, &type, buffer.data(), &size), kErrorMoreData);
        QCOMPARE(size, needed);
        // Has to be set again, because the call before overwrote it with the needed size.
        size = static_cast<std::uint32_t>(buffer.size());
        QCOMPARE(registry.RegQueryValueExA(key, "PATH", nullptr, &type, buffer.data(), &size), kErrorSuccess);
        QCOMPARE(size, needed);
        // The string is read up to the first zero byte, so this also proves that the terminator
        // was written. Without it the filler would follow the text.
        QCOMPARE(std::string(reinterpret_cast<const char*>(buffer.data())), command);
        QCOMPARE(buffer[needed], std::uint8_t{0xEE}); // nothing written past the value

        QCOMPARE(registry.RegCloseKey(key), kErrorSuccess);
        // The handle is dead after the first close, so closing it again and querying through it
        // must both be refused.
        QCOMPARE(registry.RegCloseKey(key), kErrorInvalidHandle);
        QCOMPARE(registry.RegQueryValueExA(key, "PATH", nullptr, &type, buffer.data(), &size), kErrorInvalidHandle);
    }

    // A command too long for the 1024-byte buffer counts as no command.
    void overlongCommandCountsAsAbsent()
    {
        // 1100 characters, 1101 bytes with the terminator, clearly exceed the buffer. The command
        // must be dropped whole, since a shortened one would name a different program.
        DesktopRegistry registry([] { return std::optional<std::string>(std::string(1100, 'x')); });
        std::string value = "before";
        QVERIFY(!GetKeyValue(registry, kHKeyLocalMachine, kSysInfoCommandKey, kSysInfoCommandValue, value));
        QCOMPARE(value, std::string());
    }
};

// The registry and the search need no window system, so this test runs without a display too.
QTEST_GUILESS_MAIN(TestDesktopRegistry)
#include "test_desktop_registry.moc"
