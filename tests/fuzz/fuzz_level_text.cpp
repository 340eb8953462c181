// Fuzzes the level text reader on arbitrary text. Its faults are in order,
// each at a place in the text. An accepted text, written again by the level
// text writer, reads back as the same levels in the same order and makes the
// same grid. The leniencies the reader promises hold: "\r\n" line ends and a
// byte order mark read exactly as the text without them.

#include "core/formats/level_text/level_text_reader.h"
#include "core/formats/level_text/level_text_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kelvarin;
using text::LevelTextReading;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameLevels(const std::vector<text::ImportedLevel>& a, const std::vector<text::ImportedLevel>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.level == y.level && x.tiles == y.tiles; });
}

bool SameReading(const LevelTextReading& a, const LevelTextReading& b)
{
    return SameLevels(a.levels, b.levels) && a.faults == b.faults;
}

LevelGrid Stored(const std::vector<text::ImportedLevel>& levels)
{
    LevelGrid grid;
    text::StoreImportedLevels(levels, grid);
    return grid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LevelTextReading reading = text::ReadLevelText(input);

    // Every fault has a place, and they come in the order of their places.
    const auto lineCount = static_cast<int>(std::count(input.begin(), input.end(), '\n')) + 1;
    for (std::size_t i = 0; i < reading.faults.size(); ++i) {
        const text::TextFaultAt& fault = reading.faults[i];
        Require(fault.line >= 1 && fault.line <= lineCount + 1 && fault.column >= 1);
        if (i > 0) {
            const text::TextFaultAt& before = reading.faults[i - 1];
            Require(before.line < fault.line || (before.line == fault.line && before.column <= fault.column));
        }
    }

    if (reading.ok()) {
        Require(!reading.levels.empty());
        std::array<bool, kLevelCount> seen{};
        std::vector<int> order;
        for (const text::ImportedLevel& level : reading.levels) {
            Require(level.level >= 0 && level.level < kLevelCount && !seen[static_cast<std::size_t>(level.level)]);
            seen[static_cast<std::size_t>(level.level)] = true;
            order.push_back(level.level);
        }
        const LevelGrid grid = Stored(reading.levels);
        const std::string written = text::WriteLevelText(grid, order);
        const LevelTextReading again = text::ReadLevelText(written);
        Require(again.ok() && SameLevels(again.levels, reading.levels));
        Require(Stored(again.levels).cells() == grid.cells());
    }

    // "\r\n" for every "\n" (where the text has no "\r" of its own), and a
    // byte order mark ahead of a text without one, change nothing.
    if (input.find('\r') == std::string_view::npos) {
        std::string crlf;
        crlf.reserve(input.size() + input.size() / 8);
        for (const char c : input) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        Require(SameReading(text::ReadLevelText(crlf), reading));
    }
    if (!input.starts_with("\xEF\xBB\xBF"))
        Require(SameReading(text::ReadLevelText("\xEF\xBB\xBF" + std::string(input)), reading));
    return 0;
}
