// diff: the cells whose object numbers differ, and any other byte.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "core/formats/level_text/level_text_writer.h"
#include "core/level/rom_image.h"

namespace kelvarin::cli {
namespace {

// diff's exit statuses are diff's and cmp's.
enum DiffStatus : int { kSame = 0, kDifferent = 1, kTrouble = 2 };

// Limits only the offsets listed; differing bytes beyond them are still counted.
constexpr std::size_t kOffsetsShown = 5;

std::string Hex(std::size_t offset) { return "0x" + HexText(offset); }

// Prints a line for each differing cell, in order of level, row and column, then the total, which
// is printed even when it is 0. The total is returned because the exit status depends on it.
int CompareLevels(const GameRom& a, const GameRom& b, CommandIo& io)
{
    const LevelGrid levelsA = a.Levels();
    const LevelGrid levelsB = b.Levels();
    int differing = 0;
    for (int level = 0; level < kLevelCount; ++level) {
        const std::string header = text::LevelHeaderLine(level); // level N "NAME"
        for (int row = 0; row < kRowCount; ++row) {
            for (int column = 0; column < kColumnCount; ++column) {
                const TilePosition tile(TileRow{row}, TileColumn{column});
                if (levelsA(level, tile) == levelsB(level, tile))
                    continue;
                ++differing;
                // int{} makes the stream print a number even where the cell's type is a byte,
                // which would otherwise come out as a character.
                io.out << header << " X=" << column << " Y=" << row << ": " << int{levelsA(level, tile)} << " -> "
                       << int{levelsB(level, tile)} << '\n';
            }
        }
    }
    io.out << (differing == 1 ? Message(MessageId::CellsDifferOne)
                              : Message(MessageId::CellsDiffer, {std::to_string(differing)}))
           << '\n';
    return differing;
}

// The bytes that differ outside the level block, at offsets in ROM_A; the
// copier header counts only when both files have one.
std::size_t CompareOtherBytes(const GameRom& a, const GameRom& b, CommandIo& io)
{
    // The headerless offset is the right one for either form, because the block is looked up in
    // the cartridge views, which leave the copier header out.
    const std::size_t blockBegin = LevelBlockOffset(RomForm::Headerless);
    const std::size_t blockEnd = blockBegin + kLevelBlockSize;
    std::string shown;
    std::size_t count = 0;
    // The count goes up on every call, but text is added only for the first five. With seven
    // differences, `shown` holds five offsets, `count` is 7, and ", ..." is added at the end.
    auto differs = [&](std::size_t offsetInA) {
        if (count++ < kOffsetsShown)
            shown += (shown.empty() ? "" : ", ") + Hex(offsetInA);
    };
    // With only one headered file there is nothing to compare its header with, so a headered and a
    // headerless copy of the same cartridge count as the same.
    if (a.form == RomForm::Headered && b.form == RomForm::Headered) {
        for (std::size_t i = 0; i < kCopierHeaderSize; ++i) {
            if (a.bytes[i] != b.bytes[i])
                differs(i);
        }
    }
    const std::span<const std::uint8_t> cartA = a.Cartridge();
    const std::span<const std::uint8_t> cartB = b.Cartridge();
    // One index serves both views, which relies on the cartridges being equally long; the copier
    // header is the only difference in length between the two forms.
    for (std::size_t i = 0; i < cartA.size(); ++i) {
        // Bytes of the level block are left out because CompareLevels reports them as cells.
        // Adding ROM_A's header size turns a cartridge offset into a file offset: 0x100 is shown
        // as 0x300 when ROM_A has its 512-byte header, and as 0x100 when it has none.
        if ((i < blockBegin || i >= blockEnd) && cartA[i] != cartB[i])
            differs(i + a.headerSize());
    }
    // Unlike the cell total, this line appears only when there is something to report.
    if (count > 0) {
        std::string offsets = shown;
        if (count > kOffsetsShown)
            offsets += ", ...";
        io.out << Message(MessageId::BytesDifferOutside, {ByteCountText(count), offsets}) << '\n';
    }
    return count;
}

} // namespace

int RunDiff(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(CommandId::Diff,
                         "Lists every cell whose object number differs between two ROM images\n"
                         "of the game, one per line:\n"
                         "  level N \"NAME\" X=column Y=row: a -> b\n"
                         "(X from the left, Y from the top, both from 0; a in ROM_A, b in\n"
                         "ROM_B), then the number of differing cells. The images may be in\n"
                         "either form. Bytes that differ outside the level block are counted\n"
                         "on one more line, with the first few offsets in ROM_A in hex (the\n"
                         "copier header counts when both files have one).\n"
                         "Exit status, as diff's and cmp's: 0 when nothing differs, 1 when\n"
                         "something does, 2 for trouble (a file missing, unreadable or not a\n"
                         "ROM image of the game, or a usage error).");
    parser.AddPositional("ROM_A", "The first ROM image; - reads the standard input.");
    parser.AddPositional("ROM_B", "The second ROM image; - reads the standard input.");
    if (!parser.Parse(arguments, io))
        return kSame;

    const std::vector<std::string> files = parser.Positionals({"ROM_A", "ROM_B"}, 2);
    if (IsStandardStream(files[0]) && IsStandardStream(files[1]))
        parser.Fail(Message(MessageId::StandardInputTwice));
    GameRom a;
    GameRom b;
    // Refusals are caught here because RunCommandLine gives 1 for a refused input, which for diff
    // would mean that the images differ. Usage errors are thrown outside this block and keep their
    // status 2.
    try {
        a = ReadGameRom(files[0], io);
        b = ReadGameRom(files[1], io);
    } catch (const Refusal& refusal) {
        PrintRefusal(io, refusal.file(), refusal.reason());
        return kTrouble;
    }
    // Both comparisons run before the results are combined; calling them inside the && would skip
    // the other bytes whenever a cell differs.
    const int cells = CompareLevels(a, b, io);
    const std::size_t others = CompareOtherBytes(a, b, io);
    return cells == 0 && others == 0 ? kSame : kDifferent;
}

} // namespace kelvarin::cli
