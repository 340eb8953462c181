// Finding the system-information tool: in the registry (one held in memory,
// with real files in a temporary folder) and, through StartSysInfo, on the
// desktop's PATH; what is started, and when the caller must report that
// system information is unavailable.

#include "core/registry/key_value.h"
#include "core/registry/shell_words.h"
#include "core/registry/sys_info.h"
#include "support/fake_registry.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// One of the two registry entries as a row stores it; "{dir}" in a value's
// text stands for the temporary folder.
struct Entry {
    enum Kind { Absent, KeyOnly, Value } kind = Absent;
    FakeValue value;
};

Entry Absent() { return {}; }
Entry KeyOnly() { return {Entry::KeyOnly, {}}; }
Entry Stored(FakeValue value) { return {Entry::Value, std::move(value)}; }

void Store(FakeRegistry& registry, const std::string& key, const std::string& name, Entry entry,
           const QString& dir)
{
    if (entry.kind != Entry::Absent)
        registry.AddKey(key);
    if (entry.kind == Entry::Value) {
        entry.value.bytes = QString::fromStdString(entry.value.bytes).replace("{dir}", dir).toStdString();
        registry.SetValue(key, name, entry.value);
    }
}

// The command line that starts the program file at path, as the platform quotes it.
QString FileCommand(const QString& path)
{
#ifdef _WIN32
    return '"' + path + '"';
#else
    return '\'' + path + '\''; // every path here holds a blank or a backslash
#endif
}

const char* const kNone = "<none>";
const char* const kThrows = "<throws>";

// Changes the working directory for its lifetime.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString& dir) : previous_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~ScopedCurrentDir() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestStartSysInfo : public QObject {
    Q_OBJECT

private slots:
    void findsTheToolInTheRegistry_data()
    {
        QTest::addColumn<Entry>("first");
        QTest::addColumn<Entry>("second");
        QTest::addColumn<QString>("file");    // at "{dir}/ms info\MSINFO32.EXE": "program", "folder" or ""
        QTest::addColumn<QString>("command"); // "{dir}" for the folder; kNone or kThrows
        QTest::addColumn<bool>("secondRead");

        const QString program = "{dir}/ms info\\MSINFO32.EXE";
        const Entry second = Stored(Sz("{dir}/ms info"));

        QTest::newRow("first key names a program: taken as read, no file test, no second lookup")
            << Stored(Sz("/opt/info/tool --summary")) << second << "program" << "/opt/info/tool --summary"
            << false;
        QTest::newRow("first key names nothing that exists: still taken, second key not tried")
            << Stored(Sz("/nowhere/tool")) << second << "program" << "/nowhere/tool" << false;
        QTest::newRow("first absent, second names a folder with the program file")
            << Absent() << second << "program" << FileCommand(program) << true;
        QTest::newRow("first key without its value counts as absent")
            << KeyOnly() << second << "program" << FileCommand(program) << true;
        QTest::newRow("first absent, second's folder lacks the program file")
            << Absent() << second << "" << kNone << true;
        QTest::newRow("first absent, the program file is a folder") << Absent() << second << "folder" << kNone << true;
        QTest::newRow("both keys absent") << Absent() << Absent() << "" << kNone << true;
        QTest::newRow("first value of another type: the command stays empty")
            << Stored({kRegExpandSz, std::string("%ProgramFiles%\\info.exe") + '\0'}) << second << "program" << ""
            << false;
        QTest::newRow("first value REG_DWORD: its text is the command")
            << Stored(Dword(5)) << Absent() << "" << "&h5" << false;
        QTest::newRow("first value without a zero byte: no second lookup")
            << Stored({kRegSz, std::string(1024, 'x')}) << second << "program" << kThrows << false;
        QTest::newRow("first value over 1024 bytes counts as absent")
            << Stored(Sz(std::string(1100, 'x'))) << second << "program" << FileCommand(program) << true;
        QTest::newRow("second value without a zero byte")
            << Absent() << Stored({kRegSz, std::string(1024, 'y')}) << "" << kThrows << true;
#ifndef _WIN32
        // The folder text stays empty: the program file is looked for in the
        // working directory, under the name "\MSINFO32.EXE".
        QTest::newRow("second value of another type: the program file is looked for with no folder")
            << Absent() << Stored({kRegBinary, std::string("ab") + '\0'}) << "bare" << FileCommand("\\MSINFO32.EXE")
            << true;
#endif
    }

    void findsTheToolInTheRegistry()
    {
        QFETCH(Entry, first);
        QFETCH(Entry, second);
        QFETCH(QString, file);
        QFETCH(QString, command);
        QFETCH(bool, secondRead);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString programFile = dir.path() + "/ms info\\MSINFO32.EXE";
        if (file == "program")
            QVERIFY(WriteProgram(programFile));
        if (file == "folder")
            QVERIFY(QDir().mkpath(programFile));
        if (file == "bare")
            QVERIFY(WriteProgram(dir.filePath("\\MSINFO32.EXE")));
        const ScopedCurrentDir inDir(dir.path());

        FakeRegistry registry;
        Store(registry, kSysInfoCommandKey, kSysInfoCommandValue, first, dir.path());
        Store(registry, kSysInfoDirectoryKey, kSysInfoDirectoryValue, second, dir.path());

        QString found;
        try {
            const auto result = FindSystemInfoCommandInRegistry(registry);
            found = result ? QString::fromStdString(*result) : QString(kNone);
        } catch (const RegistryValueError&) {
            found = kThrows;
        }
        QCOMPARE(found, command.replace("{dir}", dir.path()));
        QVERIFY(registry.Opened(kSysInfoCommandKey));
        QCOMPARE(registry.Opened(kSysInfoDirectoryKey), secondRead);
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

    void startsTheToolFound_data()
    {
        QTest::addColumn<bool>("installed");  // hardinfo2 and hardinfo on PATH
        QTest::addColumn<bool>("startable");  // the launcher can start hardinfo2
        QTest::addColumn<bool>("launcherThrows");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("attempts");    // all of them for hardinfo2

        QTest::newRow("found and started") << true << true << false << true << 1;
        QTest::newRow("found, cannot start: nothing else is tried") << true << false << false << false << 1;
        QTest::newRow("none found: nothing is started") << false << true << false << false << 0;
        QTest::newRow("starting throws") << true << true << true << false << 1;
    }

    void startsTheToolFound()
    {
#ifdef _WIN32
        QSKIP("On Windows the tool is found in the system's registry");
#else
        QFETCH(bool, installed);
        QFETCH(bool, startable);
        QFETCH(bool, launcherThrows);
        QFETCH(bool, started);
        QFETCH(int, attempts);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string program = QFile::encodeName(dir.filePath("hardinfo2")).toStdString();
        if (installed) {
            QVERIFY(WriteProgram(dir.filePath("hardinfo2")));
            QVERIFY(WriteProgram(dir.filePath("hardinfo")));
        }
        const ScopedSearchEnvironment environment(dir.path(), std::nullopt);
        FakeLauncher launcher;
        if (startable)
            launcher.startableCommands.insert(program);
        launcher.throwOnStart = launcherThrows;

        QCOMPARE(StartSysInfo(launcher), started);
        QCOMPARE(launcher.startAttempts, std::vector<std::string>(std::size_t(attempts), program));
#endif
    }
};

QTEST_GUILESS_MAIN(TestStartSysInfo)
#include "test_start_sys_info.moc"
