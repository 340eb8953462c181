// patch: a level patch.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/ips_patch.h"
#include "core/level/rom_image.h"

#include <algorithm>
#include <optional>
#include <span>

namespace kelvarin::cli {
namespace {

std::string FormName(RomForm form)
{
    return form == RomForm::Headered ? "headered" : "headerless";
}

// Refuses an edited image that differs anywhere but in the level block, in
// the bytes the patch covers, naming the first such offset in EDITED and how
// many bytes differ there in all.
void RefuseChangesOutsideLevelBlock(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                    std::size_t headerInPatch, const GameRom& original, const GameRom& edited)
{
    // The block's offset is known for a headerless image; a header inside the compared bytes moves
    // it back by that header's length. Both bounds count in source and target, which need not be
    // offsets in the files.
    const std::size_t blockBegin = LevelBlockOffset(RomForm::Headerless) + headerInPatch;
    const std::size_t blockEnd = blockBegin + kLevelBlockSize;
    std::optional<std::size_t> first;
    std::size_t count = 0;
    // Indexes target by the length of source, so both must be equally long. RunPatch sees to that:
    // it either leaves both headers out or insists on one form.
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The block is half open: blockBegin is the first byte allowed to differ, blockEnd the
        // first that is not. A header covered by the patch lies ahead of the block, so a changed
        // header byte is refused too.
        if (source[i] != target[i] && (i < blockBegin || i >= blockEnd)) {
            if (!first)
                first = i;
            ++count;
        }
    }
    // Turns the offset in the compared bytes into one in the edited file. With the headers left
    // out and a headered edited file, 100 becomes 100 - 0 + 512 = 612; with the headers included
    // it is 100 - 512 + 512 = 100, where the unsigned wrap in the middle cancels out.
    if (first) {
        // Patches cover either both copier headers or neither.
        const std::size_t inEdited = *first - headerInPatch + edited.headerSize();
        throw Refusal(edited.path, Message(MessageId::DiffersOutsideLevelBlock,
                                           {ShownFileName(original.path), HexText(inEdited), ByteCountText(count)}));
    }
}

} // namespace

// First the format is settled, then what the patch covers, then whether the two images may be
// patched at all; the patch is made and written only after that.
int RunPatch(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::Patch,
        "Makes a patch that turns ORIGINAL into EDITED, in the format its file\n"
        "name ends in: IPS, or BPS with the CRC32s of source, target and patch.\n"
        "Both must be ROM images of the game that differ nowhere outside the\n"
        "level block: this tool makes level patches only.\n"
        "A BPS patch is made, as the common patchers make it, against the\n"
        "headerless image: from a headered file the 512-byte copier header is\n"
        "left out of source and target, so the patch applies to either form.\n"
        "With --exact it covers the whole files as they are. An IPS patch always\n"
        "covers the files as they are. For IPS, and for BPS with --exact, both\n"
        "files must be in one form. When the levels are the same, the empty patch is\n"
        "written and a warning says so.");
    parser.AddPositional("ORIGINAL", "The ROM image the patch applies to.");
    parser.AddPositional("EDITED", "The ROM image the patch makes of it.");
    parser.AddOutputOption("The patch file to write, ending in .ips or .bps; - writes it to the "
                           "standard output (give --format).");
    parser.AddOption({{"exact"},
                      "BPS: cover the whole files as they are, copier header included.", {}, {}});
    parser.AddOption({{"format"},
                      "The patch format, ips or bps, whatever the output's name.",
                      "F",
                      {}});
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::vector<std::string> files = parser.Positionals({"ORIGINAL", "EDITED"}, 2);
    // The standard input can be read through once, so the second image would find it empty.
    if (IsStandardStream(files[0]) && IsStandardStream(files[1]))
        parser.Fail(Message(MessageId::StandardInputTwice));
    const std::string output = parser.Output(true, true);
    bool bps = false;
    // --format wins over the output's ending, so "-o levels.ips --format bps" writes BPS. The name
    // is looked at only when the option is absent.
    if (parser.IsSet("format")) {
        const std::string format = AsciiLowerCase(parser.Value("format"));
        if (format != "ips" && format != "bps")
            parser.Fail(Message(MessageId::InvalidFormat, {parser.Value("format")}));
        bps = format == "bps";
    } else if (IsStandardStream(output)) {
        // "-" has no ending to tell the format from.
        parser.Fail(Message(MessageId::PatchFormatNeeded));
    } else {
        // Endings are compared in lower case, so LEVELS.BPS counts. A name with neither ending is
        // refused rather than given a default format.
        bps = AsciiLowerCase(output).ends_with(".bps");
        if (!bps && !AsciiLowerCase(output).ends_with(".ips"))
            parser.Fail(Message(MessageId::PatchFileName));
    }
    const bool exact = parser.IsSet("exact");
    RefuseOutputOverInputs(output, files);

    const GameRom original = ReadGameRom(files[0], io);
    const GameRom edited = ReadGameRom(files[1], io);
    // Only BPS without --exact leaves the headers out. For IPS, --exact changes nothing, as the
    // files are covered whole anyway.
    const bool headerless = bps && !exact;
    // With whole files, different forms would mean different lengths and every byte shifted by the
    // header, so the byte-by-byte comparison below would make no sense. Headerless spans are alike
    // in length whatever the files' forms.
    if (!headerless && original.form != edited.form) {
        throw Refusal(edited.path, Message(MessageId::FormsDiffer, {FormName(edited.form), ShownFileName(original.path),
                                                                    FormName(original.form)}));
    }
    // The spans own nothing, so original and edited must live until the patch is made and the
    // final comparison is done.
    const std::span<const std::uint8_t> source = headerless ? original.Cartridge() : std::span(original.bytes);
    const std::span<const std::uint8_t> target = headerless ? edited.Cartridge() : std::span(edited.bytes);
    // The header length passed here has to match the choice of spans above: 0 when they start at
    // the cartridge, the header's size when they start at the file.
    RefuseChangesOutsideLevelBlock(source, target, headerless ? 0 : original.headerSize(), original, edited);

    const patch::Bytes made = bps ? patch::MakeBpsPatch(source, target)
                                  : patch::MakeIpsPatch(source, target);
    WriteNewFile(output, made, io);
    // Compares what the patch covers, not the files: a headered and a headerless copy of the same
    // game count as equal for a default BPS patch. It is a warning only, so the patch is already
    // written and the command still succeeds.
    if (std::ranges::equal(source, target))
        PrintWarning(io, ShownFileName(edited.path), Message(MessageId::SameLevels, {ShownFileName(original.path)}));
    return kExitSuccess;
}

} // namespace kelvarin::cli
