// The real launcher: it starts a program with the arguments split as a
// shell would, and does not wait for it.

#include "core/system_info/shell_words.h"
#include "ui/about/detached_launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvarin;

namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// True only when the file opened, took every byte and got its permissions. It closes as the
// function returns, so a script is no longer open for writing when the launcher starts it, which
// Linux can refuse.
bool WriteFile(const QString& path, const QByteArray& text, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.setPermissions(permissions);
}

const QFile::Permissions kReadWrite = QFile::ReadOwner | QFile::WriteOwner;

// Waits (a bounded while) for a "go" file that the test makes only after the
// start has returned, then writes whether it came and its arguments, one a line.
const QByteArray kRecorder = "#!/bin/sh\n"
                             "out=\"$1\"; go=\"$2\"; shift 2\n"
                             "seen=no-go\n"
                             "for i in $(seq 1 200); do\n"
                             "    if [ -e \"$go\" ]; then seen=go; break; fi\n"
                             "    sleep 0.05\n"
                             "done\n"
                             "{ echo \"$seen\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                             "mv \"$out.part\" \"$out\"\n";

} // namespace

class TestDetachedLauncher : public QObject {
    Q_OBJECT

private slots:
#ifndef _WIN32
    void startsWithoutWaitingAndSplitsArguments()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The blank in the program's own name means the start works only if the quoted path comes
        // back as a single word.
        const QString program = dir.filePath("info tool");
        QVERIFY(WriteFile(program, kRecorder, kReadWrite | QFile::ExeOwner));
        const QString out = dir.filePath("out.txt");
        const QString go = dir.filePath("go");

        // The two paths become $1 and $2, which the recorder shifts away. The six words after them
        // are recorded; $HOME and * must arrive literally.
        const std::string command = QuoteShellWord(Native(program)) + ' ' + QuoteShellWord(Native(out)) + ' '
            + QuoteShellWord(Native(go)) + " 'a b' \"c\\\"d\" e\\ f '' $HOME *";
        DetachedLauncher launcher;
        QVERIFY(launcher.StartCommand(command));
        // Made only now: a StartCommand that waited for the program would sit through the
        // recorder's 200 tries of 0.05 s, about 10 s, and the record would begin with no-go.
        QVERIFY(WriteFile(go, "", kReadWrite));

        // The recorder renames its finished .part file to this name, so once the file exists its
        // content is complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = result.readAll().split('\n');
        // The last empty item is what split leaves after the final newline; the one in the middle
        // is the '' argument.
        QCOMPARE(lines, (QList<QByteArray>{"go", "a b", "c\"d", "e f", "", "$HOME", "*", ""}));
    }

    void refusesWhatCannotStart_data()
    {
        QTest::addColumn<QString>("command"); // {dir} stands for the temporary folder

        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        // The program file exists and is executable, so only the open quote can cause the refusal.
        QTest::newRow("unterminated quote") << "'{dir}/program";
        QTest::newRow("missing program") << "{dir}/missing --x";
        QTest::newRow("folder") << "{dir}";
        QTest::newRow("file without execute permission") << "{dir}/plain";
    }

    void refusesWhatCannotStart()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("plain"), "#!/bin/sh\n", kReadWrite));
        QVERIFY(WriteFile(dir.filePath("program"), "#!/bin/sh\n", kReadWrite | QFile::ExeOwner));
        DetachedLauncher launcher;
        QVERIFY(!launcher.StartCommand(command.replace("{dir}", dir.path()).toStdString()));
    }
#endif
};

QTEST_GUILESS_MAIN(TestDetachedLauncher)
#include "test_detached_launcher.moc"
