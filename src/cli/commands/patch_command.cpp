// patch: a level patch.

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

QString FormName(RomForm form)
{
    return form == RomForm::Headered ? QStringLiteral("headered") : QStringLiteral("headerless");
}

// Refuses an edited image that differs anywhere but in the level block, in
// the bytes the patch covers, naming the first such offset in EDITED and how
// many bytes differ there in all.
void RefuseChangesOutsideLevelBlock(const QByteArray& source, const QByteArray& target, qint64 headerInPatch,
                                    const GameRom& original, const GameRom& edited)
{
    const qint64 blockBegin = static_cast<qint64>(LevelBlockOffset(RomForm::Headerless)) + headerInPatch;
    const qint64 blockEnd = blockBegin + static_cast<qint64>(kLevelBlockSize);
    qint64 first = -1;
    qint64 count = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] != target[i] && (i < blockBegin || i >= blockEnd)) {
            if (first < 0)
                first = i;
            ++count;
        }
    }
    if (first >= 0) {
        const qint64 inEdited = first - headerInPatch + edited.headerSize();
        throw Refusal(edited.path, Message(MessageId::DiffersOutsideLevelBlock,
                                           {ShownFileName(original.path), QString::number(inEdited, 16).toUpper(),
                                            ByteCountText(count)}));
    }
}

} // namespace

int RunPatch(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(
        CommandId::Patch,
        QStringLiteral("Makes a patch that turns ORIGINAL into EDITED, in the format its file\n"
                       "name ends in: IPS, or BPS with the CRC32s of source, target and patch.\n"
                       "Both must be ROM images of the game that differ nowhere outside the\n"
                       "level block: this tool makes level patches only.\n"
                       "A BPS patch is made, as the common patchers make it, against the\n"
                       "headerless image: from a headered file the 512-byte copier header is\n"
                       "left out of source and target, so the patch applies to either form.\n"
                       "With --exact it covers the whole files as they are. An IPS patch always\n"
                       "covers the files as they are. For IPS, and for BPS with --exact, both\n"
                       "files must be in one form. When the levels are the same, the empty patch is\n"
                       "written and a warning says so."));
    parser.AddPositional(QStringLiteral("ORIGINAL"), QStringLiteral("The ROM image the patch applies to."));
    parser.AddPositional(QStringLiteral("EDITED"), QStringLiteral("The ROM image the patch makes of it."));
    parser.AddOutputOption(QStringLiteral("The patch file to write, ending in .ips or .bps; - writes it to the "
                                          "standard output (give --format)."));
    parser.AddOption({QStringLiteral("exact"),
                      QStringLiteral("BPS: cover the whole files as they are, copier header included.")});
    parser.AddOption({QStringLiteral("format"),
                      QStringLiteral("The patch format, ips or bps, whatever the output's name."),
                      QStringLiteral("F")});
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList files = parser.Positionals({QStringLiteral("ORIGINAL"), QStringLiteral("EDITED")}, 2);
    if (IsStandardStream(files[0]) && IsStandardStream(files[1]))
        parser.Fail(Message(MessageId::StandardInputTwice));
    const QString output = parser.Output(true, true);
    bool bps = false;
    if (parser.IsSet(QStringLiteral("format"))) {
        const QString format = parser.Value(QStringLiteral("format")).toLower();
        if (format != QLatin1String("ips") && format != QLatin1String("bps"))
            parser.Fail(Message(MessageId::InvalidFormat, {parser.Value(QStringLiteral("format"))}));
        bps = format == QLatin1String("bps");
    } else if (IsStandardStream(output)) {
        parser.Fail(Message(MessageId::PatchFormatNeeded));
    } else {
        bps = output.endsWith(QLatin1String(".bps"), Qt::CaseInsensitive);
        if (!bps && !output.endsWith(QLatin1String(".ips"), Qt::CaseInsensitive))
            parser.Fail(Message(MessageId::PatchFileName));
    }
    const bool exact = parser.IsSet(QStringLiteral("exact"));
    RefuseOutputOverInputs(output, files);

    const GameRom original = ReadGameRom(files[0], io);
    const GameRom edited = ReadGameRom(files[1], io);
    const bool headerless = bps && !exact;
    if (!headerless && original.form != edited.form) {
        throw Refusal(edited.path, Message(MessageId::FormsDiffer, {FormName(edited.form), ShownFileName(original.path),
                                                                    FormName(original.form)}));
    }
    const QByteArray source = headerless ? original.Cartridge() : original.bytes;
    const QByteArray target = headerless ? edited.Cartridge() : edited.bytes;
    RefuseChangesOutsideLevelBlock(source, target, headerless ? 0 : original.headerSize(), original, edited);

    const patch::Bytes made =
        bps ? patch::MakeBpsPatch(AsBytes(source), AsBytes(target)) : patch::MakeIpsPatch(AsBytes(source), AsBytes(target));
    WriteNewFile(output, ToByteArray(made), io);
    if (source == target)
        PrintWarning(io, ShownFileName(edited.path), Message(MessageId::SameLevels, {ShownFileName(original.path)}));
    return kExitSuccess;
}

} // namespace kelvarin::cli
