// apply: an IPS or BPS patch applied to a new file.

#include "cli/byte_span.h"
#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/crc32.h"
#include "core/formats/patch/ips_patch.h"

namespace kelvarin::cli {
namespace {

// Even a patch that rewrites the whole file is little larger than the file.
constexpr qint64 kLargestPatch = 16 * 1024 * 1024;

QString CrcText(std::uint32_t crc) { return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper(); }

std::uint32_t CrcOf(const QByteArray& bytes) { return patch::Crc32(AsBytes(bytes)); }

bool Matches(const patch::BpsSummary& summary, const QByteArray& bytes)
{
    return summary.sourceSize == static_cast<std::uint64_t>(bytes.size()) && summary.sourceCrc == CrcOf(bytes);
}

// Applies a BPS patch as the common patchers do: to the image without its
// copier header, which is then put back; or, for a patch made from the whole
// headered file, to the file as it is. With `exact` only the latter.
QByteArray ApplyBps(const GameRom& rom, const QByteArray& patchBytes, const QString& patchPath, bool exact)
{
    const auto summary = patch::ReadBpsSummary(AsBytes(patchBytes));
    QByteArray header;
    QByteArray source = rom.bytes;
    if (summary && !exact && rom.form == RomForm::Headered && !Matches(*summary, rom.bytes)) {
        header = rom.bytes.first(HeaderSize(RomForm::Headered));
        source = rom.Cartridge();
    }
    if (summary && !Matches(*summary, source)) {
        const QString wanted = ByteCountText(static_cast<qint64>(summary->sourceSize));
        const QString wantedCrc = CrcText(summary->sourceCrc);
        if (!header.isEmpty()) {
            throw Refusal(patchPath, Message(MessageId::PatchSourceMismatchHeadered,
                                             {wanted, wantedCrc, ByteCountText(source.size()), CrcText(CrcOf(source)),
                                              ByteCountText(rom.bytes.size()), CrcText(CrcOf(rom.bytes))}));
        }
        throw Refusal(patchPath, Message(MessageId::PatchSourceMismatch, {wanted, wantedCrc, ByteCountText(source.size()),
                                                                          CrcText(CrcOf(source))}));
    }
    const patch::PatchOutcome outcome = patch::ApplyBpsPatch(AsBytes(source), AsBytes(patchBytes));
    if (!outcome.ok())
        throw Refusal(patchPath, PatchFaultMessage(outcome.fault, outcome.patchOffset));
    return header + ToByteArray(outcome.target);
}

} // namespace

int RunApply(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::Apply,
        QStringLiteral("Applies an IPS or BPS patch (told apart by its contents) to a ROM\n"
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
                       "is written all the same, with a warning."));
    parser.AddPositional(QStringLiteral("ORIGINAL"), QStringLiteral("The ROM image to patch."));
    parser.AddPositional(QStringLiteral("PATCH"), QStringLiteral("The IPS or BPS patch; - reads the standard input."));
    parser.AddOutputOption(QStringLiteral("The file to write; it must not be ORIGINAL (or PATCH)."));
    parser.AddOption({QStringLiteral("exact"),
                      QStringLiteral("BPS: apply to the whole file as it is, copier header included.")});
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList files = parser.Positionals({QStringLiteral("ORIGINAL"), QStringLiteral("PATCH")}, 2);
    const QString& originalPath = files[0];
    const QString& patchPath = files[1];
    if (IsStandardStream(originalPath) && IsStandardStream(patchPath))
        parser.Fail(Message(MessageId::StandardInputTwice));
    const QString output = parser.Output(true);
    RefuseOutputOverInputs(output, files);

    const GameRom original = ReadGameRom(originalPath, io);
    const QByteArray patchBytes =
        ReadInputFile(patchPath, kLargestPatch, Message(MessageId::PatchTooLarge, {ByteCountText(kLargestPatch)}), io);

    QByteArray result;
    if (patch::LooksLikeBpsPatch(AsBytes(patchBytes))) {
        result = ApplyBps(original, patchBytes, patchPath, parser.IsSet(QStringLiteral("exact")));
    } else if (patch::LooksLikeIpsPatch(AsBytes(patchBytes))) {
        const patch::PatchOutcome outcome = patch::ApplyIpsPatch(AsBytes(original.bytes), AsBytes(patchBytes));
        if (!outcome.ok())
            throw Refusal(patchPath, PatchFaultMessage(outcome.fault, outcome.patchOffset));
        result = ToByteArray(outcome.target);
    } else {
        throw Refusal(patchPath, Message(MessageId::NotAPatch));
    }

    WriteNewFile(output, result, io);
    const RomStatus status = RecogniseRomBytes(result);
    if (!status.recognised())
        PrintWarning(io, output, Message(MessageId::ResultNotRom, {RomStatusText(status)}));
    return kExitSuccess;
}

} // namespace kelvarin::cli
