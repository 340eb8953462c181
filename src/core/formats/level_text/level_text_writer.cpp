/*
 * Builds the text form of levels in one string, row by row from the grid, with a header line in
 * front of each level.
 */
#include "core/formats/level_text/level_text_writer.h"

#include "core/pictures/level_catalogue.h"

namespace kelvarin::text {
namespace {

void PutRightAligned(std::string& out, int value)
{
    const std::string digits = std::to_string(value);
    // The value must have at most three characters, because the unsigned subtraction would wrap
    // for a longer one. 7 gets two blanks, 255 none.
    out.append(3 - digits.size(), ' ');
    out += digits;
}

} // namespace

std::string LevelHeaderLine(int level)
{
    std::string line = "level " + std::to_string(level) + " \"";
    // at() throws std::out_of_range for a level number outside the catalogue.
    line += LevelCatalogue.at(static_cast<std::size_t>(level)).name;
    line += '"';
    return line;
}

std::string WriteLevelText(const LevelGrid& grid, std::span<const int> levels)
{
    std::string out;
    bool first = true;
    for (int level : levels) {
        if (!first)
            out += '\n';
        first = false;
        out += LevelHeaderLine(level);
        out += '\n';
        for (int row = 0; row < kRowCount; ++row) {
            for (int column = 0; column < kColumnCount; ++column) {
                if (column > 0)
                    out += ' ';
                PutRightAligned(out, grid(level, {TileRow{row}, TileColumn{column}}));
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace kelvarin::text
