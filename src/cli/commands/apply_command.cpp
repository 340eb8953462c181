// apply: an IPS or BPS patch applied to a new file.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/crc32.h"
#include "core/formats/patch/ips_patch.h"

#include <span>
#include <vector>

namespace kelvarin::cli {
namespace {

// Even a patch that rewrites the whole file is little larger than the file.
constexpr std::size_t kLargestPatch = 16 * 1024 * 1024;

std::string CrcText(std::uint32_t crc) { return HexText(crc, 8); }

// The size is compared first, so the CRC32 is not computed over a file whose length already rules
// it out.
bool Matches(const patch::BpsSummary& summary, std::span<const std::uint8_t> bytes)
{
    return summary.sourceSize == static_cast<std::uint64_t>(bytes.size()) && summary.sourceCrc == patch::Crc32(bytes);
}

// Applies a BPS patch as the common patchers do: to the image without its
// copier header, which is then put back; or, for a patch made from the whole
// headered file, to the file as it is. With `exact` only the latter.
patch::Bytes ApplyBps(const GameRom& rom, std::span<const std::uint8_t> patchBytes, const std::string& patchPath,
                      bool exact)
{
    // When no summary can be read, both tests below are skipped, the source stays the whole file,
    // and ApplyBpsPatch's outcome decides.
    const auto summary = patch::ReadBpsSummary(patchBytes);
    // Both are views into rom.bytes, not copies. A `header` that stays empty also means that no
    // copier header was set aside, which the refusal and the last step rely on.
    std::span<const std::uint8_t> header;
    std::span<const std::uint8_t> source = rom.bytes;
    // Example: for a headered file of 524,800 bytes and a patch that expects 524,288, the whole
    // file does not match, so the first 512 bytes become `header` and the cartridge becomes the
    // source. A patch made from the whole headered file matches here and keeps the file as its
    // source.
    if (summary && !exact && rom.form == RomForm::Headered && !Matches(*summary, rom.bytes)) {
        header = std::span(rom.bytes).first(CopierHeaderSize(RomForm::Headered));
        source = rom.Cartridge();
    }
    // Tested before the patch is applied, so that the refusal can name the expected and the actual
    // size and CRC32.
    if (summary && !Matches(*summary, source)) {
        const std::string wanted = ByteCountText(summary->sourceSize);
        const std::string wantedCrc = CrcText(summary->sourceCrc);
        // With a header set aside, both the whole file and the cartridge have failed to match, so
        // this message gives the figures of both.
        if (!header.empty()) {
            throw Refusal(patchPath,
                          Message(MessageId::PatchSourceMismatchHeadered,
                                  {wanted, wantedCrc, ByteCountText(source.size()), CrcText(patch::Crc32(source)),
                                   ByteCountText(rom.bytes.size()), CrcText(patch::Crc32(rom.bytes))}));
        }
        throw Refusal(patchPath,
                      Message(MessageId::PatchSourceMismatch,
                              {wanted, wantedCrc, ByteCountText(source.size()), CrcText(patch::Crc32(source))}));
    }
    patch::PatchOutcome outcome = patch::ApplyBpsPatch(source, patchBytes);
    // The target is taken only from an outcome that is ok; otherwise the fault and its offset in
    // the patch go into the refusal.
    if (!outcome.ok())
        throw Refusal(patchPath, PatchFaultMessage(outcome.fault, outcome.patchOffset));
    patch::Bytes result = std::move(outcome.target);
    // Puts the copier header back in front of the patched cartridge, so the result has the form of
    // ORIGINAL. With an empty `header` this inserts nothing.
    result.insert(result.begin(), header.begin(), header.end());
    return result;
}

} // namespace

int RunApply(const std::vector<std::string>& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::Apply,
        "Applies an IPS or BPS patch (told apart by its contents) to a ROM\n"
        "image of the game, in either form, and writes the result, in the same\n"
        "form, to a new file; ORIGINAL stays as it is.\n"
        "A BPS patch is applied as the common patchers do: to a headered file\n"
        "without its 512-byte copier header, which is put back afterwards; a BPS\n"
        "patch made from the whole headered file applies too. With --exact the\n"
        "patch applies to the whole file as it is, and only so. The patch's own\n"
        "CRC32, the source's size and CRC32 and the result's CRC32 are all\n"
        "checked; a patch made for another file is refused with the expected\n"
        "and the actual sizes and CRC32s. An IPS patch applies to the file as it\n"
        "is. A patch that would write past the end of the file or change its\n"
        "length is refused. A result that is no longer a ROM image of the game\n"
        "is written all the same, with a warning.");
    parser.AddPositional("ORIGINAL", "The ROM image to patch.");
    parser.AddPositional("PATCH", "The IPS or BPS patch; - reads the standard input.");
    parser.AddOutputOption("The file to write; it must not be ORIGINAL (or PATCH).");
    parser.AddOption({{"exact"},
                      "BPS: apply to the whole file as it is, copier header included.", {}, {}});
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const std::vector<std::string> files = parser.Positionals({"ORIGINAL", "PATCH"}, 2);
    const std::string& originalPath = files[0];
    const std::string& patchPath = files[1];
    // The standard input can be read only once, so it cannot supply both files. This is settled
    // before either is read.
    if (IsStandardStream(originalPath) && IsStandardStream(patchPath))
        parser.Fail(Message(MessageId::StandardInputTwice));
    const std::string output = parser.Output(true);
    // `files` holds both inputs, so PATCH is covered as well as ORIGINAL. This has to come before
    // WriteNewFile.
    RefuseOutputOverInputs(output, files);

    const GameRom original = ReadGameRom(originalPath, io);
    // The limit is 16,777,216 bytes, 32 times the 524,288-byte cartridge image.
    const std::vector<std::uint8_t> patchBytes =
        ReadInputFile(patchPath, kLargestPatch, Message(MessageId::PatchTooLarge, {ByteCountText(kLargestPatch)}), io);

    patch::Bytes result;
    // The contents choose the format; the patch's file name plays no part.
    if (patch::LooksLikeBpsPatch(patchBytes)) {
        result = ApplyBps(original, patchBytes, patchPath, parser.IsSet("exact"));
    } else if (patch::LooksLikeIpsPatch(patchBytes)) {
        // IPS gets the whole file, copier header included, so its offsets count from the start of
        // the file as it is. --exact is not consulted on this path.
        patch::PatchOutcome outcome = patch::ApplyIpsPatch(original.bytes, patchBytes);
        if (!outcome.ok())
            throw Refusal(patchPath, PatchFaultMessage(outcome.fault, outcome.patchOffset));
        result = std::move(outcome.target);
    } else {
        // Like the refusals above, this throws before WriteNewFile, so a patch that cannot be
        // applied writes no output.
        throw Refusal(patchPath, Message(MessageId::NotAPatch));
    }

    WriteNewFile(output, result, io);
    // The result is examined only after it is written: an unrecognised one costs a warning, and
    // the exit status is still success.
    const RomStatus status = RecogniseRomBytes(result);
    if (!status.recognised())
        PrintWarning(io, output, Message(MessageId::ResultNotRom, {RomStatusText(status)}));
    return kExitSuccess;
}

} // namespace kelvarin::cli
