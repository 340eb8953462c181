// The manual page and the bash completion: clean for man's own checks, and
// in step with --help, every command and every option of it. The project's
// Markdown documents (README.md and docs/*.md): every relative link leads to
// a file, and to a heading where it names one; every kelvarin-cli command
// line they show uses commands and options --help knows; and the layout
// table names folders that exist.

#include "cli_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

using namespace kelvarin::testing;

namespace {

// These three macros come from the build and must each be a string literal, since QStringLiteral
// takes nothing else. The documents are reached through kSourceDir, so the tests do not depend on
// the folder they are started in.
const QString kManual = QStringLiteral(KELVARIN_CLI_MANUAL);
const QString kCompletion = QStringLiteral(KELVARIN_CLI_COMPLETION);
const QDir kSourceDir(QStringLiteral(KELVARIN_SOURCE_DIR));

// A file that cannot be opened and an empty one both give an empty string. Callers therefore look
// for content: the manual and completion test checks isEmpty(), the document tests that they
// counted something.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The commands --help lists, and the long options of the tool and of each.
QStringList CommandsInHelp()
{
    QStringList commands;
    // A command stands at the start of a line behind exactly two blanks and has a blank after it;
    // MultilineOption lets ^ match at every line. An option line such as "  --level" gives
    // nothing, as a hyphen is not in a to z.
    static const QRegularExpression line(QStringLiteral("^  ([a-z]+) "), QRegularExpression::MultilineOption);
    for (const auto& match : line.globalMatch(RunCli({"--help"}).out))
        commands << match.captured(1);
    commands.removeDuplicates(); // tiled shows its two actions
    return commands;
}

QStringList LongOptionsInHelp(const QStringList& arguments)
{
    QStringList options;
    // The name ends at the first character outside a to z, so "--level <N>" gives --level. Short
    // options such as -o are not collected.
    static const QRegularExpression option(QStringLiteral("(--[a-z]+)"));
    for (const auto& match : option.globalMatch(RunCli(arguments).out))
        options << match.captured(1);
    options.removeDuplicates();
    return options;
}

// The long options of the tool and of each of the commands.
QStringList EveryLongOption(const QStringList& commands)
{
    // The result is one pool for all commands. A test that looks an option up in it learns that
    // the option exists, not that it belongs to the command it is shown with.
    QStringList options = LongOptionsInHelp({"--help"});
    for (const QString& command : commands)
        options += LongOptionsInHelp({command, "--help"});
    // Each action of tiled has a help text of its own, so both are asked for besides the "tiled
    // --help" of the loop above.
    for (const char* action : {"export", "import"})
        options += LongOptionsInHelp({"tiled", action, "--help"});
    options.removeDuplicates();
    return options;
}

// README.md and every docs/*.md, as paths from the project folder.
QStringList MarkdownDocuments()
{
    // The paths stay relative because they serve three ends: kSourceDir resolves them, LinkFault
    // takes them as the base of relative links, and the fault messages print them.
    QStringList documents{QStringLiteral("README.md")};
    for (const QString& name : QDir(kSourceDir.filePath(QStringLiteral("docs"))).entryList({"*.md"}, QDir::Files))
        documents << QStringLiteral("docs/") + name;
    return documents;
}

// The lines of a Markdown document outside its fenced code blocks, or only
// those inside them; numbered from 1, with the fences left out.
QList<std::pair<int, QString>> MarkdownLines(const QString& document, bool inCode)
{
    QList<std::pair<int, QString>> lines;
    bool fenced = false;
    int number = 0;
    for (const QString& line : ReadText(kSourceDir.filePath(document)).split(QLatin1Char('\n'))) {
        ++number;
        if (line.trimmed().startsWith(QStringLiteral("```"))) {
            fenced = !fenced;
            continue;
        }
        if (fenced == inCode)
            lines.append({number, line});
    }
    return lines;
}

// The anchors GitHub gives a document's headings: lower case, the
// punctuation left out, blanks made hyphens, "-1", "-2" on repeats.
QSet<QString> HeadingAnchors(const QString& document)
{
    static const QRegularExpression heading(QStringLiteral("^#{1,6}\\s+(.*?)\\s*$"));
    // With Unicode properties \w covers letters and digits of every script. Without the option it
    // would mean ASCII only, and a heading with accented or Japanese letters would lose them from
    // its anchor.
    static const QRegularExpression punctuation(QStringLiteral("[^\\w\\- ]"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> anchors;
    QHash<QString, int> seen;
    for (const auto& [number, line] : MarkdownLines(document, false)) {
        const auto match = heading.match(line);
        if (!match.hasMatch())
            continue;
        // Blanks are replaced one for one and not merged: "Build & test" loses the ampersand,
        // keeps two blanks and becomes "build--test".
        QString anchor = match.captured(1).toLower().remove(punctuation).replace(QLatin1Char(' '), QLatin1Char('-'));
        // operator[] starts an unseen anchor at 0 and the increment comes after the read. Two
        // headings "Files" thus give 0 and 1, that is "files" and "files-1".
        const int repeat = seen[anchor]++;
        anchors.insert(repeat == 0 ? anchor : anchor + QLatin1Char('-') + QString::number(repeat));
    }
    return anchors;
}

// What is wrong with a link of the document, or nothing: a link with a
// scheme (https:, mailto:) is not checked.
QString LinkFault(const QString& document, const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(target).hasMatch())
        return {};
    // indexOf gives -1 without a '#', and left(-1) returns the whole string. So "a.md" is all
    // path, "a.md#x" splits into "a.md" and "x", and "#x" has an empty path, which stands for the
    // document itself.
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    const QString path = target.left(hash);
    const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
    // A link is relative to the folder of the document that holds it. From docs/a.md,
    // "../README.md" becomes "docs/../README.md" and is cleaned to "README.md"; from README.md the
    // folder is ".", which cleanPath drops again.
    const QString linked = path.isEmpty()
                               ? document
                               : QDir::cleanPath(QFileInfo(document).path() + QLatin1Char('/') + path);
    // A folder satisfies this check as well as a file does.
    if (!QFileInfo::exists(kSourceDir.filePath(linked)))
        return QStringLiteral("no file %1").arg(linked);
    if (!anchor.isEmpty() && !HeadingAnchors(linked).contains(anchor))
        return QStringLiteral("no heading #%1 in %2").arg(anchor, linked);
    return {};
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
    // Here RunCli starts bash in place of the tool. With -c, the word after the script becomes $0,
    // so kCompletion arrives as $1 and the line to complete follows from $2 on.
    const CliRun run = RunCli(QStringList{"-c", script, "bash", kCompletion, "kelvarin-cli"} + words,
                              {{}, {}, QStringLiteral("/bin/bash")});
    // For an empty COMPREPLY printf still prints one newline. Skipping empty parts turns that into
    // an empty list, which the row for tiled import expects.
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
    void everyRelativeLinkOfTheDocumentsLeadsSomewhere();
    void commandLinesOfTheDocumentsUseKnownCommandsAndOptions();
    void layoutTableNamesFoldersThatExist();
};

void TestCliDocs::manualPassesMansChecks()
{
#ifdef _WIN32
    QSKIP("the manual page is installed on Linux only; Windows has no man to read it");
#endif
    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        QSKIP("man is not installed (scripts/setup.sh tests installs it)");
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed width keeps the line breaks the same on every terminal; the phrase looked for at the
    // end must not be split across two lines.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    man.setProcessEnvironment(environment);
    // With -l man formats this very file instead of searching for an installed page, and
    // --warnings sends the formatter's complaints to the standard error.
    man.start(QStringLiteral("man"), {"--warnings", "-l", kManual});
    QVERIFY(man.waitForFinished());
    // Compared before the exit status, so that a failure prints the warnings themselves. A warning
    // fails the test even if man ends with 0.
    QCOMPARE(QString::fromUtf8(man.readAllStandardError()), QString());
    QCOMPARE(man.exitCode(), 0);
    const QString shown = QString::fromUtf8(man.readAllStandardOutput());
    QVERIFY(shown.contains(QStringLiteral("kelvarin-cli - levels of Panic in Nakayoshi World")));
}

void TestCliDocs::manualAndCompletionKnowEveryCommandAndOption()
{
    // In the page's source a hyphen may be written as "\-", so "\-\-level" has to become "--level"
    // before options can be looked up in it.
    const QString manual = ReadText(kManual).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QString completion = ReadText(kCompletion);
    QVERIFY(!manual.isEmpty());
    QVERIFY(!completion.isEmpty());

    const QStringList commands = CommandsInHelp();
    // The whole list in the order of the help. It also guards the loops below, which would pass
    // without checking anything if CommandsInHelp found no commands. A new command has to be added
    // here.
    QCOMPARE(commands, (QStringList{"check", "export", "import", "diff", "render", "patch", "apply", "header", "tiled"}));
    const QStringList options = EveryLongOption(commands);
    // Two probes that the help of the single commands was read, and not only that of the tool.
    QVERIFY(options.contains("--exact"));
    QVERIFY(options.contains("--pictures"));

    for (const QString& command : commands) {
        // The manual must introduce the command with a .BI macro, its argument bare or in quotes;
        // a mention in running text does not count. In the completion a whole word is enough.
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
    // The last word is the one being completed. An empty last word stands for a cursor after a
    // blank, where everything possible at that place is offered.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a command") << QStringList{"pa"} << QStringList{"patch"};
    QTest::newRow("an option of patch") << QStringList{"patch", "a.smc", "--f"} << QStringList{"--format"};
    QTest::newRow("the formats") << QStringList{"patch", "--format", ""} << QStringList{"ips", "bps"};
    QTest::newRow("the header actions") << QStringList{"header", ""} << QStringList{"add", "strip"};
    // Every level whose number begins with 3: the 3 itself and 30 to 38. There is no 39, as the
    // levels end at 38.
    QTest::newRow("levels") << QStringList{"render", "--level", "3"}
                            << QStringList{"3", "30", "31", "32", "33", "34", "35", "36", "37", "38"};
    QTest::newRow("a file") << QStringList{"check", ""} << QStringList{"FILES"};
    QTest::newRow("the tiled actions") << QStringList{"tiled", ""} << QStringList{"export", "import"};
    QTest::newRow("an option of tiled export") << QStringList{"tiled", "export", "a.smc", "--p"}
                                               << QStringList{"--pictures"};
    // --pictures is offered after "tiled export" only, so the same prefix must give nothing here.
    QTest::newRow("no such option for tiled import") << QStringList{"tiled", "import", "a.smc", "--p"}
                                                     << QStringList{};
}

void TestCliDocs::completionCompletes()
{
#ifdef _WIN32
    QSKIP("the bash completion is installed on Linux only; Windows has no bash to run it");
#endif
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);
    QCOMPARE(Completions(words), expected);
}

void TestCliDocs::everyRelativeLinkOfTheDocumentsLeadsSomewhere()
{
    // [text](target) and ![picture](target), outside code; a title after the
    // target is allowed.
    static const QRegularExpression link(QStringLiteral("!?\\[[^\\]]*\\]\\(<?([^)\\s>]+)>?(?:\\s+\"[^\"]*\")?\\)"));
    // Faults are gathered rather than failed on at once, so one run names every broken link.
    QStringList faults;
    int checked = 0;
    for (const QString& document : MarkdownDocuments()) {
        for (const auto& [number, line] : MarkdownLines(document, false)) {
            for (const auto& match : link.globalMatch(line)) {
                ++checked;
                const QString fault = LinkFault(document, match.captured(1));
                // The link and its fault go in through one arg() call, which fills both places
                // together. In separate calls a "%2F" in the link would be taken for the marker %2
                // and be replaced by the fault.
                if (!fault.isEmpty())
                    faults << QStringLiteral("%1:%2: link to %3: %4")
                                  .arg(document)
                                  .arg(number)
                                  .arg(match.captured(1), fault);
            }
        }
    }
    QVERIFY2(checked > 0, "no links found: the link pattern no longer matches the documents");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCliDocs::commandLinesOfTheDocumentsUseKnownCommandsAndOptions()
{
    const QStringList commands = CommandsInHelp();
    const QStringList options = EveryLongOption(commands);

    // A line of a code block that runs kelvarin-cli, up to a comment.
    static const QRegularExpression commandLine(QStringLiteral("^\\s*kelvarin-cli\\s+([^#]*)"));
    QStringList faults;
    int checked = 0;
    for (const QString& document : MarkdownDocuments()) {
        for (const auto& [number, line] : MarkdownLines(document, true)) {
            const auto match = commandLine.match(line);
            if (!match.hasMatch())
                continue;
            ++checked;
            const QString where = QStringLiteral("%1:%2").arg(document).arg(number);
            const QStringList words = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A first word with a hyphen is an option of the tool itself, as in "kelvarin-cli
            // --version", and is left to the loop below.
            if (!words.isEmpty() && !words.first().startsWith(QLatin1Char('-')) && !commands.contains(words.first()))
                faults << QStringLiteral("%1: no command %2").arg(where, words.first());
            // Only long options are looked up, cut at the equals sign: "--format=ips" is checked
            // as "--format". File names and short options pass unseen.
            for (const QString& word : words)
                if (word.startsWith(QStringLiteral("--")) && !options.contains(word.section(QLatin1Char('='), 0, 0)))
                    faults << QStringLiteral("%1: no option %2").arg(where, word);
        }
    }
    QVERIFY2(checked > 0, "no kelvarin-cli command lines found in the documents' code blocks");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCliDocs::layoutTableNamesFoldersThatExist()
{
    // The first column of the table under "## Layout": `folder/`, or
    // several such, each a folder of the project.
    const QString document = QStringLiteral("docs/building-and-testing.md");
    static const QRegularExpression folder(QStringLiteral("`([^`]+/)`"));
    QStringList faults;
    int checked = 0;
    bool inLayout = false;
    for (const auto& [number, line] : MarkdownLines(document, false)) {
        // Any heading of the second level opens or closes the section. A "### " line does not
        // begin with "## ", so tables under a subheading of Layout still count.
        if (line.startsWith(QStringLiteral("## ")))
            inLayout = line == QStringLiteral("## Layout");
        if (!inLayout || !line.startsWith(QLatin1Char('|')))
            continue;
        // A row begins with '|', so field 0 is the empty text before it and field 1 the first
        // column. The heading row and the dashes under it hold no `folder/` and add nothing to the
        // count.
        const QString firstColumn = line.section(QLatin1Char('|'), 1, 1);
        for (const auto& match : folder.globalMatch(firstColumn)) {
            ++checked;
            if (!QFileInfo(kSourceDir.filePath(match.captured(1))).isDir())
                faults << QStringLiteral("%1:%2: no folder %3").arg(document).arg(number).arg(match.captured(1));
        }
    }
    QVERIFY2(checked > 0, "no layout table found under \"## Layout\" in docs/building-and-testing.md");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Runs on a QCoreApplication, so no display is needed. The .moc file is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCliDocs)
#include "test_cli_docs.moc"
