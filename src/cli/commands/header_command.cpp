// header add, header strip: between the two forms.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"

namespace kelvarin::cli {

// ReadGameRom takes either form, so the direction is checked here: the action says which form must
// come in, and the other one is refused before WriteNewFile is reached.
int RunHeader(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(CommandId::Header,
                         "Turns a ROM image of the game from one form into the other.\n"
                         "'header add' puts a 512-byte copier header of zero bytes in front of a\n"
                         "headerless image (524,288 bytes), giving the headered file (524,800\n"
                         "bytes) that the editor opens. 'header strip' removes the copier header\n"
                         "from a headered image. Anything that is not the game in the form the\n"
                         "action expects is refused, and nothing is written.");
    parser.AddPositional("ACTION", "add or strip.", "add|strip");
    parser.AddPositional("ROM", "The ROM image to read; - reads the standard input.");
    parser.AddOutputOption("The file to write, replaced as a whole; - writes to the standard output.");
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::vector<std::string> given = parser.Positionals({"add|strip", "ROM"}, 2);
    const std::string& action = given[0];
    const bool add = action == "add";
    // After this test add alone tells the two actions apart: false can then mean nothing but
    // "strip". The comparison is exact, so "Add" is refused.
    if (!add && action != "strip")
        parser.Fail(Message(MessageId::UnknownHeaderAction, {action}));
    const std::string& rom = given[1];
    const std::string output = parser.Output(true, true);
    // Reading and writing the same file is refused even though the image is held in memory by the
    // time it is written.
    RefuseOutputOverInputs(output, {rom});

    const GameRom image = ReadGameRom(rom, io);
    // Without this check, adding to a headered file would stack a second header: 524,800 + 512 =
    // 525,312 bytes, which is neither form's length.
    if (add && image.form == RomForm::Headered)
        throw Refusal(rom, Message(MessageId::AlreadyHeadered));
    if (!add && image.form == RomForm::Headerless)
        throw Refusal(rom, Message(MessageId::AlreadyHeaderless));
    if (add) {
        // The vector starts as the header alone, all zero, and the image is appended behind it:
        // 512 + 524,288 = 524,800 bytes.
        std::vector<std::uint8_t> headered(CopierHeaderSize(RomForm::Headered), 0);
        headered.insert(headered.end(), image.bytes.begin(), image.bytes.end());
        WriteNewFile(output, headered, io);
    } else {
        // Cartridge() stands for the image without its copier header, the same view that patch
        // uses for headerless patches.
        WriteNewFile(output, image.Cartridge(), io);
    }
    return kExitSuccess;
}

} // namespace kelvarin::cli
