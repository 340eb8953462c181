// Splitting a command line into program and arguments as a POSIX shell
// splits words, with no expansion, and quoting a word so it comes back whole.

#include "core/system_info/shell_words.h"

#include <doctest/doctest.h>

#include <string>

using namespace kelvarin;

namespace {

// A failed split and a split into no words must not look alike: nullopt gives "<invalid>", an
// empty list gives "". The brackets show where each word ends and make empty words visible, so the
// words a and "" give "[a][]".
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

TEST_CASE("SplitShellWords splits as a POSIX shell does, expanding nothing")
{
    struct Row {
        const char* name;
        std::string line;
        std::string words; // each word in brackets
    };
    // C++ takes its own escapes off before the splitter sees a line: "'it'\\''s'" reaches it as
    // 'it'\''s'. That is a quoted it, an escaped quote and a quoted s with no blank between them,
    // so they make the one word it's.
    const Row rows[] = {
        {"empty", "", ""},
        {"blanks only", " \t\n ", ""},
        {"one word", "hardinfo2", "[hardinfo2]"},
        {"blanks of every kind between words", "  prog   a\tb\nc ", "[prog][a][b][c]"},
        {"single-quoted path with a blank", "'/opt/my tools/info' --x", "[/opt/my tools/info][--x]"},
        {"double-quoted word", "\"a b\" c", "[a b][c]"},
        {"backslash keeps a blank", "a\\ b", "[a b]"},
        {"backslash keeps any character", "C:\\Windows\\x.exe", "[C:Windowsx.exe]"},
        {"empty quotes are an empty word", "a '' \"\" b", "[a][][][b]"},
        {"quotes join into one word", "ab''cd\"e\"f", "[abcdef]"},
        {"quote inside single quotes", "'it'\\''s'", "[it's]"},
        {"backslash is plain inside single quotes", "'a\\b\\'", "[a\\b\\]"},
        {"double quotes escape $ ` \" \\ only", "\"\\$HOME \\` \\\" \\\\ \\x\"", "[$HOME ` \" \\ \\x]"},
        {"line joined outside quotes", "ab\\\ncd", "[abcd]"},
        {"line joined inside double quotes", "\"ab\\\ncd\"", "[abcd]"},
        {"nothing is expanded", "$HOME *.txt ~ a;b | `x` $(y)", "[$HOME][*.txt][~][a;b][|][`x`][$(y)]"},
        {"unterminated single quote", "'abc", "<invalid>"},
        {"unterminated double quote", "x \"abc", "<invalid>"},
        {"escaped quote leaves it open", "\"a\\\"", "<invalid>"},
        {"trailing backslash", "abc\\", "<invalid>"},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        CHECK(Join(SplitShellWords(r.line)) == r.words);
    }
}

TEST_CASE("QuoteShellWord quotes a word so that it comes back whole")
{
    struct Row {
        const char* name;
        std::string word;
        bool plain; // needs no quotes
    };
    const Row rows[] = {
        {"plain path", "/usr/bin/hardinfo2", true},
        {"plain punctuation", "a_b@c%d+e=f:g,h.i/j-k", true},
        {"empty", "", false},
        {"blank", "/opt/my tools/info", false},
        {"single quote", "it's", false},
        {"double quote", "a\"b", false},
        {"backslash", "/opt/ms info\\MSINFO32.EXE", false},
        {"dollar and star", "$HOME/*", false},
        {"tab and newline", "a\tb\nc", false},
        {"quotes only", "''\"\"'", false},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.name));
        const std::string quoted = QuoteShellWord(r.word);
        // Checked in both directions: a plain word must come back untouched and any other must be
        // changed, so quoting everything would fail the rows marked plain.
        CHECK((quoted == r.word) == r.plain);
        const auto words = SplitShellWords(quoted);
        // Ends the test case when the quoted text does not split, because the next line
        // dereferences the optional.
        REQUIRE(words);
        // Compares the whole list, not just its first word: a blank left unquoted would give two
        // entries, and an empty word quoted to nothing would give none.
        CHECK(*words == std::vector<std::string>{r.word});
    }
}
