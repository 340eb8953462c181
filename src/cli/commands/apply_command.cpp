// apply ORIGINAL PATCH -o OUT: an IPS or BPS patch applied to a new file.

#include "cli/byte_span.h"
#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/ips_patch.h"

namespace kelvarin::cli {
namespace {

// Even a patch that rewrites the whole file is little larger than the file.
constexpr qint64 kLargestPatch = 16 * 1024 * 1024;

} // namespace

int RunApply(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(QStringLiteral("apply"), QStringLiteral("apply ORIGINAL PATCH -o OUT"),
                         QStringLiteral("Applies an IPS or BPS patch (told apart by its contents) to a ROM\n"
                                        "image of the game and writes the result to a new file; ORIGINAL stays\n"
                                        "as it is. For BPS the patch's own CRC32, the source's size and CRC32\n"
                                        "and the result's CRC32 are all checked. A patch that would write past\n"
                                        "the end of the file or change its length is refused."));
    parser.AddPositional(QStringLiteral("ORIGINAL"), QStringLiteral("The ROM image to patch."));
    parser.AddPositional(QStringLiteral("PATCH"), QStringLiteral("The IPS or BPS patch; - reads the standard input."));
    parser.AddOutputOption(QStringLiteral("The file to write; it must not be ORIGINAL (or PATCH)."));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList files = parser.Positionals({QStringLiteral("ORIGINAL"), QStringLiteral("PATCH")}, 2);
    const QString& originalPath = files[0];
    const QString& patchPath = files[1];
    const QString output = parser.Output(true);
    RefuseOutputOverInputs(output, files);

    const QByteArray original = ReadRecognisedRom(originalPath);
    const QByteArray patchBytes =
        ReadInputFile(patchPath, kLargestPatch, Message(MessageId::PatchTooLarge, {ByteCountText(kLargestPatch)}), io);

    patch::PatchOutcome outcome;
    if (patch::LooksLikeBpsPatch(AsBytes(patchBytes)))
        outcome = patch::ApplyBpsPatch(AsBytes(original), AsBytes(patchBytes));
    else if (patch::LooksLikeIpsPatch(AsBytes(patchBytes)))
        outcome = patch::ApplyIpsPatch(AsBytes(original), AsBytes(patchBytes));
    else
        throw Refusal(patchPath, Message(MessageId::NotAPatch));
    if (!outcome.ok())
        throw Refusal(patchPath, PatchFaultMessage(outcome.fault, outcome.patchOffset));

    WriteNewFile(output, ToByteArray(outcome.target));
    return kExitSuccess;
}

} // namespace kelvarin::cli
