/*
 * Parses level text into tile arrays and copies such arrays into a grid. Read cuts the text into
 * lines, and ReadLine treats each as blank, header or row depending on its first token and on
 * whether a level is open. A blank line, the next header and the end of the text all go through
 * CloseLevel, the one place where a finished level joins the result. Faults are collected along
 * the way and sorted by position at the end. A bad number in a row does not keep its level out of
 * the result, so a caller has to check ok() before storing.
 */
#include "core/formats/level_text/level_text_reader.h"

#include "core/pictures/level_catalogue.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kelvarin::text {
namespace {

constexpr std::string_view kKeyword = "level";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kLongestShownToken = 24;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Empty text counts as no digits, which is what makes a lone "-" come out as NotANumber in
// ClassifyNumber.
bool IsDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A piece of text as it may be quoted in a message: printable ASCII only, and
// not too long (the text may be anything, even a binary file).
std::string Shown(std::string_view token)
{
    std::string shown;
    for (char c : token.substr(0, kLongestShownToken))
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (token.size() > kLongestShownToken)
        shown += "...";
    return shown;
}

// The view points into the text given to ReadLevelText, so a token must not outlive that text.
struct Token {
    std::string_view text;
    int column; // 1-based
};

std::vector<Token> BlankSeparatedTokens(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        const std::size_t begin = at;
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        tokens.push_back({line.substr(begin, at - begin), static_cast<int>(begin) + 1});
    }
    return tokens;
}

enum class NumberKind { Value, OutOfRange, NotANumber };

// The one rule for every number in the text, level numbers and object numbers
// alike: plain decimal digits, without sign and without leading zeros (0 is
// written 0), as export writes them. A minus sign before digits makes a number
// out of range, whatever the digits; anything else is no number at all.
NumberKind ClassifyNumber(std::string_view token, int largest, int& value)
{
    const bool negative = token.starts_with('-');
    const std::string_view digits = negative ? token.substr(1) : token;
    if (!IsDigits(digits))
        return NumberKind::NotANumber;
    // Tested before the leading zero, so "-05" is out of range while "05" is not a number.
    if (negative)
        return NumberKind::OutOfRange;
    if (digits.size() > 1 && digits.front() == '0')
        return NumberKind::NotANumber;
    // The length test comes first so that std::stoi sees three digits at most and cannot overflow.
    // `value` is written only when the result is Value.
    if (digits.size() > 3 || std::stoi(std::string(digits)) > largest)
        return NumberKind::OutOfRange;
    value = std::stoi(std::string(digits));
    return NumberKind::Value;
}

// Holds the state of one pass over a text. Read moves the result out at the end, so each text
// needs a fresh Reader.
class Reader {
public:
    LevelTextReading Read(std::string_view text)
    {
        // The mark is dropped before any counting, so columns on the first line start after it.
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());

        int lineNumber = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // A last line without "\n" takes all that is left, and a final "\n" does not produce
            // an extra empty line.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            ReadLine(line, ++lineNumber);
        }
        // The end of the text closes a level just as a blank line does; a missing row would have
        // stood on the line after the last.
        CloseLevel(lineNumber + 1);

        // Text with stray words but no header already has its ExpectedHeader fault, so NoLevels is
        // kept for text that gave no other.
        if (!sawHeader_ && result_.faults.empty())
            Fault(1, 1, TextFault::NoLevels, {});
        // Faults are not always raised in column order: LevelTwice points at the level number but
        // is found only after the name and the rest of the header have been checked.
        std::stable_sort(result_.faults.begin(), result_.faults.end(), [](const auto& a, const auto& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return std::move(result_);
    }

private:
    void Fault(int line, int column, TextFault fault, std::vector<std::string> details)
    {
        result_.faults.push_back({line, column, fault, std::move(details)});
    }

    void ReadLine(std::string_view line, int lineNumber)
    {
        const std::vector<Token> tokens = BlankSeparatedTokens(line);
        if (tokens.empty()) { // a blank line ends a level
            CloseLevel(lineNumber);
            strayReported_ = false;
            return;
        }
        // The keyword has to be a whole token: "level5" is no header and is handled as a row or as
        // stray text.
        if (tokens.front().text == kKeyword) {
            CloseLevel(lineNumber);
            ReadHeader(line, tokens.front(), lineNumber);
            return;
        }
        if (!open_) {
            if (!strayReported_)
                Fault(lineNumber, tokens.front().column, TextFault::ExpectedHeader, {});
            strayReported_ = true; // once for a block of such lines
            return;
        }
        // Extra rows are reported once for each level and not counted, so rows_ stays at kRowCount
        // and CloseLevel still sees a full level.
        if (rows_ == kRowCount) {
            if (!tooManyReported_)
                Fault(lineNumber, tokens.front().column, TextFault::TooManyRows, {label_});
            tooManyReported_ = true;
            return;
        }
        ReadRow(tokens, lineNumber);
    }

    // `level N "NAME"`, the name optional.
    void ReadHeader(std::string_view line, const Token& keyword, int lineNumber)
    {
        // The level counts as open even if the header turns out to be faulty. Its rows are then
        // still checked and not reported as text outside a level; storable_ stays false until the
        // header has given a usable level number.
        sawHeader_ = true;
        open_ = true;
        rows_ = 0;
        tooManyReported_ = false;
        storable_ = false;
        label_.assign(1, '?'); // until the number is read

        // `at` is a 0-based offset just behind the keyword. For "  level 7" the keyword's column
        // is 3, so `at` starts at 2 + 5 = 7, the blank before the number.
        std::size_t at = static_cast<std::size_t>(keyword.column - 1) + kKeyword.size();
        auto skipBlanks = [&] {
            while (at < line.size() && IsBlank(line[at]))
                ++at;
        };
        auto column = [&] { return static_cast<int>(at) + 1; };
        skipBlanks();

        // A quote ends the number as well as a blank does, so `level 7"NAME"` is read like `level
        // 7 "NAME"`.
        const std::size_t numberBegin = at;
        while (at < line.size() && !IsBlank(line[at]) && line[at] != '"')
            ++at;
        const std::string_view number = line.substr(numberBegin, at - numberBegin);
        if (number.empty()) {
            Fault(lineNumber, static_cast<int>(numberBegin) + 1, TextFault::MissingLevelNumber, {});
            return;
        }
        label_ = Shown(number);
        std::optional<int> level;
        int value = 0;
        if (ClassifyNumber(number, kLevelCount - 1, value) == NumberKind::Value)
            level = value;
        else
            Fault(lineNumber, static_cast<int>(numberBegin) + 1, TextFault::UnknownLevel, {label_});

        skipBlanks();
        if (at < line.size() && line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                Fault(lineNumber, column(), TextFault::UnterminatedName, {});
                // Moves to the end of the line so that the unfinished name is not reported again
                // as text after the header.
                at = line.size();
            } else {
                const std::string_view name = line.substr(at + 1, close - at - 1);
                // The name can only be compared when the number was valid, since the number is the
                // index into the catalogue.
                if (level && name != LevelCatalogue[static_cast<std::size_t>(*level)].name) {
                    Fault(lineNumber, column(), TextFault::WrongLevelName,
                          {label_, Shown(name), std::string(LevelCatalogue[static_cast<std::size_t>(*level)].name)});
                }
                at = close + 1;
                skipBlanks();
            }
        }
        if (at < line.size()) {
            const std::size_t restBegin = at;
            while (at < line.size() && !IsBlank(line[at]))
                ++at;
            Fault(lineNumber, static_cast<int>(restBegin) + 1, TextFault::TextAfterHeader,
                  {Shown(line.substr(restBegin, at - restBegin))});
        }

        // From here on an early return leaves storable_ false: the rows are checked, but the level
        // is not added to the result.
        if (!level)
            return;
        int& firstLine = firstHeaderLine_[static_cast<std::size_t>(*level)];
        // firstLine is left alone for a repeat, so a third header for the same level also refers
        // to the first one.
        if (firstLine != 0) {
            Fault(lineNumber, static_cast<int>(numberBegin) + 1, TextFault::LevelTwice,
                  {label_, std::to_string(firstLine)});
            return;
        }
        firstLine = lineNumber;
        storable_ = true;
        // Clears the tiles of the level before, so a number that fails to parse leaves 0 and not
        // an old tile.
        current_ = ImportedLevel{};
        current_.level = *level;
    }

    void ReadRow(const std::vector<Token>& tokens, int lineNumber)
    {
        // Counted before the numbers are looked at, so a faulty row still counts and does not
        // cause a TooFewRows fault as well. ReadLine makes sure that `row` is below kRowCount.
        const int row = rows_++;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            // The first surplus number gets one fault that gives the row's full count, and the
            // numbers after it are not checked.
            if (static_cast<int>(i) == kColumnCount) {
                Fault(lineNumber, token.column, TextFault::TooManyNumbers, {std::to_string(tokens.size())});
                break;
            }
            int value = 0;
            switch (ClassifyNumber(token.text, 255, value)) {
            case NumberKind::Value:
                current_.tiles[static_cast<std::size_t>(TileIndex({TileRow{row}, TileColumn{static_cast<int>(i)}}))] =
                    static_cast<ObjectNumber>(value);
                break;
            case NumberKind::OutOfRange:
                Fault(lineNumber, token.column, TextFault::ValueOutOfRange, {Shown(token.text)});
                break;
            case NumberKind::NotANumber:
                Fault(lineNumber, token.column, TextFault::NotANumber, {Shown(token.text)});
                break;
            }
        }
        if (tokens.size() < static_cast<std::size_t>(kColumnCount)) {
            // ReadLine passes no empty token list, so back() is valid. The fault points just past
            // the last number: "12" at column 5 gives column 7.
            const Token& last = tokens.back();
            Fault(lineNumber, last.column + static_cast<int>(last.text.size()), TextFault::TooFewNumbers,
                  {std::to_string(tokens.size())});
        }
    }

    // Ends the open level; `lineNumber` is where a missing row would have been.
    void CloseLevel(int lineNumber)
    {
        // Does nothing without an open level, so ReadLine can call it for each blank line and
        // header.
        if (!open_)
            return;
        open_ = false;
        if (rows_ < kRowCount) {
            Fault(lineNumber, 1, TextFault::TooFewRows, {label_, std::to_string(rows_)});
            return;
        }
        if (storable_)
            result_.levels.push_back(current_);
    }

    LevelTextReading result_;
    std::array<int, kLevelCount> firstHeaderLine_{}; // 0: not seen yet
    bool sawHeader_ = false;
    bool open_ = false;
    bool storable_ = false;
    bool tooManyReported_ = false;
    bool strayReported_ = false;
    int rows_ = 0;
    // The level number as quoted in messages, "?" while the header has given none.
    std::string label_;
    ImportedLevel current_;
};

} // namespace

LevelTextReading ReadLevelText(std::string_view text) { return Reader().Read(text); }

// Overwrites every tile of each level listed and checks nothing; if a level is listed twice, the
// later entry wins. ReadRow places tiles by TileIndex and this reads them by FromIndex, so the two
// must agree on the order.
void StoreImportedLevels(const std::vector<ImportedLevel>& levels, LevelGrid& grid)
{
    for (const ImportedLevel& imported : levels) {
        for (int tile = 0; tile < kTilesPerLevel; ++tile)
            grid(imported.level, TilePosition::FromIndex(tile)) = imported.tiles[static_cast<std::size_t>(tile)];
    }
}

} // namespace kelvarin::text
