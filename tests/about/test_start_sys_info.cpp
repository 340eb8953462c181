// StartSysInfo over a registry held in memory and a launcher that records:
// which lookups run, what is tested and started, and when the caller must
// report that system information is unavailable.

#include "fake_registry.h"
#include "core/registry/shell_words.h"
#include "core/registry/sys_info.h"

#include <QtTest>

#include <string>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// One of the two registry entries as a row stores it.
struct Entry {
    enum Kind { Absent, KeyOnly, Value } kind = Absent;
    FakeValue value;
};

Entry Absent() { return {}; }
Entry KeyOnly() { return {Entry::KeyOnly, {}}; }
Entry Stored(FakeValue value) { return {Entry::Value, std::move(value)}; }

void Store(FakeRegistry& registry, const std::string& key, const std::string& name, const Entry& entry)
{
    if (entry.kind != Entry::Absent)
        registry.AddKey(key);
    if (entry.kind == Entry::Value)
        registry.SetValue(key, name, entry.value);
}

QStringList ToList(const std::vector<std::string>& items)
{
    QStringList list;
    for (const auto& item : items)
        list << QString::fromStdString(item);
    return list;
}

std::set<std::string> ToSet(const QStringList& list)
{
    std::set<std::string> items;
    for (const auto& item : list)
        items.insert(item.toStdString());
    return items;
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestStartSysInfo : public QObject {
    Q_OBJECT

private slots:
    void findsAndStartsTheTool_data()
    {
        QTest::addColumn<Entry>("first");
        QTest::addColumn<Entry>("second");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("startable");
        QTest::addColumn<bool>("launcherThrows");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("attempts");
        QTest::addColumn<QStringList>("fileTests");
        QTest::addColumn<bool>("secondRead");

        const QString command = "/opt/info/tool --summary";
        const QString dir = "/opt/ms info";
        const QString program = dir + "\\MSINFO32.EXE";
        const QString programCommand = QString::fromStdString(CommandLineForFile(program.toStdString()));
        const Entry second = Stored(Sz(dir.toStdString()));

        QTest::newRow("first key names a program: started as read, no file test, no second lookup")
            << Stored(Sz(command.toStdString())) << second << QStringList{program}
            << QStringList{command, programCommand} << false << true << QStringList{command} << QStringList{}
            << false;
        QTest::newRow("first key's program cannot start: second key not tried")
            << Stored(Sz("/nowhere/tool")) << second << QStringList{program} << QStringList{programCommand}
            << false << false << QStringList{"/nowhere/tool"} << QStringList{} << false;
        QTest::newRow("first absent, second names a folder with the program file")
            << Absent() << second << QStringList{program} << QStringList{programCommand} << false << true
            << QStringList{programCommand} << QStringList{program} << true;
        QTest::newRow("first key without its value counts as absent")
            << KeyOnly() << second << QStringList{program} << QStringList{programCommand} << false << true
            << QStringList{programCommand} << QStringList{program} << true;
        QTest::newRow("first absent, second's folder lacks the program file")
            << Absent() << second << QStringList{} << QStringList{programCommand} << false << false
            << QStringList{} << QStringList{program} << true;
        QTest::newRow("both keys absent") << Absent() << Absent() << QStringList{} << QStringList{} << false
                                          << false << QStringList{} << QStringList{} << true;
        QTest::newRow("first value of another type: the empty command fails to start")
            << Stored({kRegExpandSz, std::string("%ProgramFiles%\\info.exe") + '\0'}) << second
            << QStringList{program} << QStringList{programCommand} << false << false << QStringList{""}
            << QStringList{} << false;
        QTest::newRow("first value REG_DWORD: its text is the command")
            << Stored(Dword(5)) << Absent() << QStringList{} << QStringList{} << false << false
            << QStringList{"&h5"} << QStringList{} << false;
        QTest::newRow("first value without a zero byte: no second lookup")
            << Stored({kRegSz, std::string(1024, 'x')}) << second << QStringList{program}
            << QStringList{programCommand} << false << false << QStringList{} << QStringList{} << false;
        QTest::newRow("first value over 1024 bytes counts as absent")
            << Stored(Sz(std::string(1100, 'x'))) << second << QStringList{program} << QStringList{programCommand}
            << false << true << QStringList{programCommand} << QStringList{program} << true;
        QTest::newRow("second value without a zero byte")
            << Absent() << Stored({kRegSz, std::string(1024, 'y')}) << QStringList{} << QStringList{} << false
            << false << QStringList{} << QStringList{} << true;
        QTest::newRow("second value of another type: the program file is looked for with no folder")
            << Absent() << Stored({kRegBinary, std::string("ab") + '\0'}) << QStringList{} << QStringList{}
            << false << false << QStringList{} << QStringList{"\\MSINFO32.EXE"} << true;
        QTest::newRow("starting throws") << Stored(Sz("tool")) << Absent() << QStringList{} << QStringList{"tool"}
                                         << true << false << QStringList{"tool"} << QStringList{} << false;
    }

    void findsAndStartsTheTool()
    {
        QFETCH(Entry, first);
        QFETCH(Entry, second);
        QFETCH(QStringList, files);
        QFETCH(QStringList, startable);
        QFETCH(bool, launcherThrows);
        QFETCH(bool, started);
        QFETCH(QStringList, attempts);
        QFETCH(QStringList, fileTests);
        QFETCH(bool, secondRead);

        FakeRegistry registry;
        Store(registry, kSysInfoCommandKey, kSysInfoCommandValue, first);
        Store(registry, kSysInfoDirectoryKey, kSysInfoDirectoryValue, second);
        FakeLauncher launcher;
        launcher.existingFiles = ToSet(files);
        launcher.startableCommands = ToSet(startable);
        launcher.throwOnStart = launcherThrows;

        QCOMPARE(StartSysInfo(registry, launcher), started);
        QCOMPARE(ToList(launcher.startAttempts), attempts);
        QCOMPARE(ToList(launcher.fileTests), fileTests);
        QCOMPARE(registry.Opened(kSysInfoDirectoryKey), secondRead);
        QVERIFY(registry.Opened(kSysInfoCommandKey));
        QVERIFY(registry.AllKeysClosed());
    }

    // The program file's path, spaces and backslash included, comes back
    // whole when its command line is split.
    void programFileCommandNamesThePathWhole()
    {
        const std::string path = "/opt/ms info\\MSINFO32.EXE";
#ifdef _WIN32
        QCOMPARE(CommandLineForFile(path), '"' + path + '"');
#else
        const auto words = SplitShellWords(CommandLineForFile(path));
        QVERIFY(words);
        QCOMPARE(*words, std::vector<std::string>{path});
#endif
    }
};

QTEST_GUILESS_MAIN(TestStartSysInfo)
#include "test_start_sys_info.moc"
