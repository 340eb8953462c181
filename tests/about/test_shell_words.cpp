// Splitting a command line into program and arguments as a POSIX shell
// splits words, with no expansion, and quoting a word so it comes back whole.

#include "core/registry/shell_words.h"

#include <QtTest>

using namespace kelvarin;

namespace {

// Brackets keep word boundaries visible: no words give "", one empty word gives "[]", and a line
// that cannot be split gives "<invalid>", so these three results never look alike.
std::string Join(const std::optional<std::vector<std::string>>& words)
{
    if (!words)
        return "<invalid>";
    std::string joined;
    for (const auto& word : *words)
        joined += '[' + word + ']';
    return joined;
}

} // namespace

class TestShellWords : public QObject {
    Q_OBJECT

private slots:
    void splits_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("words"); // each word in brackets

        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("blanks only") << QByteArray(" \t\n ") << QByteArray("");
        QTest::newRow("one word") << QByteArray("hardinfo2") << QByteArray("[hardinfo2]");
        QTest::newRow("blanks of every kind between words")
            << QByteArray("  prog   a\tb\nc ") << QByteArray("[prog][a][b][c]");
        QTest::newRow("single-quoted path with a blank")
            << QByteArray("'/opt/my tools/info' --x") << QByteArray("[/opt/my tools/info][--x]");
        QTest::newRow("double-quoted word") << QByteArray("\"a b\" c") << QByteArray("[a b][c]");
        QTest::newRow("backslash keeps a blank") << QByteArray("a\\ b") << QByteArray("[a b]");
        // Outside quotes the backslash goes and the next character stays, so an unquoted Windows
        // path loses its separators. This is why QuoteShellWord must quote a word holding a
        // backslash.
        QTest::newRow("backslash keeps any character") << QByteArray("C:\\Windows\\x.exe")
                                                       << QByteArray("[C:Windowsx.exe]");
        // A pair of quotes starts a word even with nothing inside, so both empty arguments keep
        // their places.
        QTest::newRow("empty quotes are an empty word") << QByteArray("a '' \"\" b") << QByteArray("[a][][][b]");
        // Quotes do not end a word; only an unquoted blank does. The empty pair in the middle adds
        // nothing.
        QTest::newRow("quotes join into one word") << QByteArray("ab''cd\"e\"f") << QByteArray("[abcdef]");
        // Three adjoining pieces, 'it' then \' then 's', make one word. A single quote cannot be
        // escaped inside single quotes, so the quoting has to close and reopen around it.
        QTest::newRow("quote inside single quotes") << QByteArray("'it'\\''s'") << QByteArray("[it's]");
        // The last quote closes the word although a backslash stands before it.
        QTest::newRow("backslash is plain inside single quotes") << QByteArray("'a\\b\\'")
                                                                << QByteArray("[a\\b\\]");
        // Before any other character the backslash itself stays, so \x comes out as two
        // characters.
        QTest::newRow("double quotes escape $ ` \" \\ only")
            << QByteArray("\"\\$HOME \\` \\\" \\\\ \\x\"") << QByteArray("[$HOME ` \" \\ \\x]");
        // Backslash and newline both vanish, whereas a bare newline would separate words.
        QTest::newRow("line joined outside quotes") << QByteArray("ab\\\ncd") << QByteArray("[abcd]");
        QTest::newRow("line joined inside double quotes") << QByteArray("\"ab\\\ncd\"") << QByteArray("[abcd]");
        QTest::newRow("nothing is expanded") << QByteArray("$HOME *.txt ~ a;b | `x` $(y)")
                                             << QByteArray("[$HOME][*.txt][~][a;b][|][`x`][$(y)]");
        QTest::newRow("unterminated single quote") << QByteArray("'abc") << QByteArray("<invalid>");
        QTest::newRow("unterminated double quote") << QByteArray("x \"abc") << QByteArray("<invalid>");
        // The second quote is escaped and becomes text, so nothing closes the first.
        QTest::newRow("escaped quote leaves it open") << QByteArray("\"a\\\"") << QByteArray("<invalid>");
        // A backslash with no character after it makes the whole line invalid; the abc before it
        // is not returned.
        QTest::newRow("trailing backslash") << QByteArray("abc\\") << QByteArray("<invalid>");
    }

    void splits()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, words);
        QCOMPARE(QByteArray::fromStdString(Join(SplitShellWords(line.toStdString()))), words);
    }

    void quotedWordComesBackWhole_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<bool>("plain"); // needs no quotes

        QTest::newRow("plain path") << QByteArray("/usr/bin/hardinfo2") << true;
        QTest::newRow("plain punctuation") << QByteArray("a_b@c%d+e=f:g,h.i/j-k") << true;
        // Left unquoted, an empty word would vanish when the line is split.
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("blank") << QByteArray("/opt/my tools/info") << false;
        QTest::newRow("single quote") << QByteArray("it's") << false;
        QTest::newRow("double quote") << QByteArray("a\"b") << false;
        QTest::newRow("backslash") << QByteArray("/opt/ms info\\MSINFO32.EXE") << false;
        QTest::newRow("dollar and star") << QByteArray("$HOME/*") << false;
        QTest::newRow("tab and newline") << QByteArray("a\tb\nc") << false;
        QTest::newRow("quotes only") << QByteArray("''\"\"'") << false;
    }

    void quotedWordComesBackWhole()
    {
        QFETCH(QByteArray, word);
        QFETCH(bool, plain);
        const std::string quoted = QuoteShellWord(word.toStdString());
        // Checks both directions: a plain word must come back unchanged, and any other word must
        // be changed.
        QCOMPARE(quoted == word.toStdString(), plain);
        const auto words = SplitShellWords(quoted);
        // An empty optional must stop the test here, before the next line dereferences it.
        QVERIFY(words);
        QCOMPARE(*words, std::vector<std::string>{word.toStdString()});
    }
};

QTEST_GUILESS_MAIN(TestShellWords)
#include "test_shell_words.moc"
