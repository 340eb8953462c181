#include "core/system_info/shell_words.h"

namespace kelvarin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Characters a double-quoted backslash escapes; before any other it stays.
bool EscapableInDoubleQuotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n'; }

// Characters that never need quoting.
bool IsPlainWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

} // namespace

std::optional<std::vector<std::string>> SplitShellWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // also true for a word that is only "" or ''
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= line.size())
                return std::nullopt;
            if (line[i + 1] != '\n') {
                word += line[i + 1];
                inWord = true;
            }
            i += 2;
        } else if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            word.append(line.substr(i + 1, close - i - 1));
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            inWord = true;
            ++i;
            for (;;) {
                if (i >= line.size())
                    return std::nullopt;
                const char d = line[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                if (d == '\\' && i + 1 < line.size() && EscapableInDoubleQuotes(line[i + 1])) {
                    if (line[i + 1] != '\n')
                        word += line[i + 1];
                    i += 2;
                } else {
                    word += d;
                    ++i;
                }
            }
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string QuoteShellWord(std::string_view word)
{
    bool plain = !word.empty();
    for (const char c : word)
        plain = plain && IsPlainWordChar(c);
    if (plain)
        return std::string(word);

    // Inside single quotes only the quote itself needs care: close, escape, reopen.
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string CommandLineForFile(const std::string& path)
{
#ifdef _WIN32
    // A Windows path cannot hold a double quote; quoting it stops the system
    // from trying "C:\Program" for "C:\Program Files\...".
    return '"' + path + '"';
#else
    return QuoteShellWord(path);
#endif
}

} // namespace kelvarin
