// patch ORIGINAL EDITED -o OUT.ips|OUT.bps: a level patch.

#include "cli/byte_span.h"
#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"
#include "core/formats/patch/bps_patch.h"
#include "core/formats/patch/ips_patch.h"
#include "core/level/rom_image.h"

namespace kelvarin::cli {
namespace {

bool InLevelBlock(std::uint64_t offset)
{
    return offset >= kLevelBlockOffset && offset < kLevelBlockOffset + kLevelBlockSize;
}

// Refuses an edited image that differs anywhere but in the level block, naming
// the first such offset and how many bytes differ there in all.
void RefuseChangesOutsideLevelBlock(const QByteArray& original, const QByteArray& edited,
                                    const QString& originalPath, const QString& editedPath)
{
    std::int64_t first = -1;
    std::int64_t count = 0;
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (original[i] != edited[i] && !InLevelBlock(static_cast<std::uint64_t>(i))) {
            if (first < 0)
                first = i;
            ++count;
        }
    }
    if (first >= 0) {
        throw Refusal(editedPath, Message(MessageId::DiffersOutsideLevelBlock,
                                          {originalPath, QString::number(first, 16).toUpper(), ByteCountText(count)}));
    }
}

} // namespace

int RunPatch(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(QStringLiteral("patch"), QStringLiteral("patch ORIGINAL EDITED -o OUT.ips|OUT.bps"),
                         QStringLiteral("Makes a patch that turns ORIGINAL into EDITED, in the format its file\n"
                                        "name ends in: IPS, or BPS with the CRC32s of source, target and patch.\n"
                                        "Both must be ROM images of the game that differ nowhere outside the\n"
                                        "level block: this tool makes level patches only. The patch applies to\n"
                                        "the headered 524,800-byte file as it is."));
    parser.AddPositional(QStringLiteral("ORIGINAL"), QStringLiteral("The ROM image the patch applies to."));
    parser.AddPositional(QStringLiteral("EDITED"), QStringLiteral("The ROM image the patch makes of it."));
    parser.AddOutputOption(QStringLiteral("The patch file to write, ending in .ips or .bps."));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList files = parser.Positionals({QStringLiteral("ORIGINAL"), QStringLiteral("EDITED")}, 2);
    const QString output = parser.Output(true);
    const bool bps = output.endsWith(QLatin1String(".bps"), Qt::CaseInsensitive);
    if (!bps && !output.endsWith(QLatin1String(".ips"), Qt::CaseInsensitive))
        parser.Fail(Message(MessageId::PatchFileName));
    RefuseOutputOverInputs(output, files);

    const QByteArray original = ReadRecognisedRom(files[0]);
    const QByteArray edited = ReadRecognisedRom(files[1]);
    RefuseChangesOutsideLevelBlock(original, edited, files[0], files[1]);

    const patch::Bytes made = bps ? patch::MakeBpsPatch(AsBytes(original), AsBytes(edited))
                                  : patch::MakeIpsPatch(AsBytes(original), AsBytes(edited));
    WriteNewFile(output, ToByteArray(made));
    return kExitSuccess;
}

} // namespace kelvarin::cli
