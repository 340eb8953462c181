// The manual page and the bash completion: clean for man's own checks, and
// in step with --help, every command and every option of it.

#include "cli_runner.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace kelvarin::testing;

namespace {

const QString kManual = QStringLiteral(KELVARIN_CLI_MANUAL);
const QString kCompletion = QStringLiteral(KELVARIN_CLI_COMPLETION);

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The commands --help lists, and the long options of the tool and of each.
QStringList CommandsInHelp()
{
    QStringList commands;
    static const QRegularExpression line(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
    for (const auto& match : line.globalMatch(RunCli({"--help"}).out))
        commands << match.captured(1);
    commands.removeDuplicates(); // tiled shows its two actions
    return commands;
}

QStringList LongOptionsInHelp(const QStringList& arguments)
{
    QStringList options;
    static const QRegularExpression option(QStringLiteral("(--[a-z]+)"));
    for (const auto& match : option.globalMatch(RunCli(arguments).out))
        options << match.captured(1);
    options.removeDuplicates();
    return options;
}

// What bash completes for the words, the last being completed, with the
// helpers of the bash-completion package stood in for.
QStringList Completions(const QStringList& words)
{
    const QString script = QStringLiteral(
        "_init_completion() { cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]};"
        " words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; }\n"
        "_filedir() { COMPREPLY=(FILES); }\n"
        "complete() { :; }\n"
        ". \"$1\"; shift\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
        "_kelvarin_cli; printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    const CliRun run = RunCli(QStringList{"-c", script, "bash", kCompletion, "kelvarin-cli"} + words,
                              {{}, {}, QStringLiteral("/bin/bash")});
    return run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestCliDocs : public QObject {
    Q_OBJECT

private slots:
    void manualPassesMansChecks();
    void manualAndCompletionKnowEveryCommandAndOption();
    void completionCompletes_data();
    void completionCompletes();
};

void TestCliDocs::manualPassesMansChecks()
{
    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        QSKIP("man is not installed (scripts/setup.sh installs it)");
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    man.setProcessEnvironment(environment);
    man.start(QStringLiteral("man"), {"--warnings", "-l", kManual});
    QVERIFY(man.waitForFinished());
    QCOMPARE(QString::fromUtf8(man.readAllStandardError()), QString());
    QCOMPARE(man.exitCode(), 0);
    const QString shown = QString::fromUtf8(man.readAllStandardOutput());
    QVERIFY(shown.contains(QStringLiteral("kelvarin-cli - levels of Panic in Nakayoshi World")));
}

void TestCliDocs::manualAndCompletionKnowEveryCommandAndOption()
{
    const QString manual = ReadText(kManual).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QString completion = ReadText(kCompletion);
    QVERIFY(!manual.isEmpty());
    QVERIFY(!completion.isEmpty());

    const QStringList commands = CommandsInHelp();
    QCOMPARE(commands, (QStringList{"check", "export", "import", "diff", "render", "patch", "apply", "header", "tiled"}));
    QStringList options = LongOptionsInHelp({"--help"});
    for (const QString& command : commands)
        options += LongOptionsInHelp({command, "--help"});
    for (const char* action : {"export", "import"})
        options += LongOptionsInHelp({"tiled", action, "--help"});
    options.removeDuplicates();
    QVERIFY(options.contains("--exact"));
    QVERIFY(options.contains("--pictures"));

    for (const QString& command : commands) {
        QVERIFY2(manual.contains(".BI " + command) || manual.contains(".BI \"" + command), qPrintable(command));
        QVERIFY2(completion.contains(QRegularExpression("\\b" + command + "\\b")), qPrintable(command));
    }
    for (const QString& option : options) {
        QVERIFY2(manual.contains(option), qPrintable(option));
        QVERIFY2(completion.contains(option), qPrintable(option));
    }
}

void TestCliDocs::completionCompletes_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a command") << QStringList{"pa"} << QStringList{"patch"};
    QTest::newRow("an option of patch") << QStringList{"patch", "a.smc", "--f"} << QStringList{"--format"};
    QTest::newRow("the formats") << QStringList{"patch", "--format", ""} << QStringList{"ips", "bps"};
    QTest::newRow("the header actions") << QStringList{"header", ""} << QStringList{"add", "strip"};
    QTest::newRow("levels") << QStringList{"render", "--level", "3"}
                            << QStringList{"3", "30", "31", "32", "33", "34", "35", "36", "37", "38"};
    QTest::newRow("a file") << QStringList{"check", ""} << QStringList{"FILES"};
    QTest::newRow("the tiled actions") << QStringList{"tiled", ""} << QStringList{"export", "import"};
    QTest::newRow("an option of tiled export") << QStringList{"tiled", "export", "a.smc", "--p"}
                                               << QStringList{"--pictures"};
    QTest::newRow("no such option for tiled import") << QStringList{"tiled", "import", "a.smc", "--p"}
                                                     << QStringList{};
}

void TestCliDocs::completionCompletes()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    QCOMPARE(Completions(words), expected);
}

QTEST_GUILESS_MAIN(TestCliDocs)
#include "test_cli_docs.moc"
