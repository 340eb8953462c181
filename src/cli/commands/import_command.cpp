// import: levels from text into the ROM image, in place.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "core/formats/level_text/level_text_reader.h"

namespace kelvarin::cli {
namespace {

// A level text is some 25 KB; anything far larger is the wrong file.
constexpr std::size_t kLargestText = 4 * 1024 * 1024;
// A wrong file can hold thousands of faults; the first ones tell the story.
constexpr int kFaultsShown = 20;

// Writes each fault as one line, NAME:LINE:COLUMN: reason, to the error stream, in the order the
// reader found them. It only reports; the caller decides the exit code.
void PrintFaults(CommandIo& io, const std::string& textPath, const std::vector<text::TextFaultAt>& faults)
{
    const std::string name = ShownFileName(textPath);
    int shown = 0;
    for (const text::TextFaultAt& fault : faults) {
        // The count is compared before it is raised, so the branch is taken at the 21st fault.
        // With 25 faults, 20 are printed and the closing line says 5 more; with exactly 20 there
        // is no closing line.
        if (shown++ == kFaultsShown) {
            PrintRefusal(io, name,
                         Message(MessageId::MoreTextFaults, {std::to_string(faults.size() - kFaultsShown)}));
            return;
        }
        io.err << kProgramName << ": " << name << ':' << fault.line << ':' << fault.column << ": "
               << TextFaultMessage(fault) << std::endl;
    }
}

} // namespace

// The ROM is read before the text, so an unusable image is reported ahead of any fault in the
// text. The file is touched only by the last step, after both have passed.
int RunImport(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(CommandId::Import,
                         "Reads levels in the text form that 'export' writes (any of the 39\n"
                         "levels, in any order, each at most once) and writes them into the\n"
                         "ROM image in place (either form), as the editor's Save As does: the file\n"
                         "keeps its length and only the level block changes; levels the text\n"
                         "does not hold keep their bytes. The whole text is checked first;\n"
                         "each fault is reported as TEXT:LINE:COLUMN: reason, and on any\n"
                         "fault nothing is written.");
    parser.AddPositional("ROM",
                         "The ROM image to write the levels into, headered or headerless; a "
                         "file, written in place (not -).");
    parser.AddPositional("TEXT", "The level text; - reads the standard input.");
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::vector<std::string> files = parser.Positionals({"ROM", "TEXT"}, 2);
    const std::string& rom = files[0];
    const std::string& textPath = files[1];

    // The result goes back into the file the image came from, and a stream has no such place.
    if (IsStandardStream(rom))
        parser.Fail(Message(MessageId::NoStandardRom));
    GameRom image = ReadGameRom(rom, io);
    const std::vector<std::uint8_t> text =
        ReadInputFile(textPath, kLargestText, Message(MessageId::TextTooLarge, {ByteCountText(kLargestText)}), io);
    // The view borrows the bytes of text and carries their length, so no terminating zero is
    // needed and text has to stay alive during the reading.
    const text::LevelTextReading reading =
        text::ReadLevelText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    // A Refusal carries a single reason, so the list of faults is printed here and the refused
    // exit code is returned instead of thrown.
    if (!reading.ok()) {
        PrintFaults(io, textPath, reading.faults);
        return kExitRefused;
    }

    // The grid starts as the image's own levels and the imported ones are laid over it; starting
    // from an empty grid would wipe the levels the text leaves out.
    LevelGrid grid = image.Levels();
    text::StoreImportedLevels(reading.levels, grid);
    SaveLevelsInPlace(image, grid);
    return kExitSuccess;
}

} // namespace kelvarin::cli
