// header add, header strip: between the two forms.

#include "cli/command_parser.h"
#include "cli/commands/commands.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "cli/output_files.h"

namespace kelvarin::cli {

int RunHeader(const QStringList& arguments, CommandIo& io)
{
    CommandParser parser(CommandId::Header,
                         QStringLiteral("Turns a ROM image of the game from one form into the other.\n"
                                        "'header add' puts a 512-byte copier header of zero bytes in front of a\n"
                                        "headerless image (524,288 bytes), giving the headered file (524,800\n"
                                        "bytes) that the editor opens. 'header strip' removes the copier header\n"
                                        "from a headered image. Anything that is not the game in the form the\n"
                                        "action expects is refused, and nothing is written."));
    parser.AddPositional(QStringLiteral("ACTION"), QStringLiteral("add or strip."), QStringLiteral("add|strip"));
    parser.AddPositional(QStringLiteral("ROM"), QStringLiteral("The ROM image to read; - reads the standard input."));
    parser.AddOutputOption(QStringLiteral("The file to write, replaced as a whole; - writes to the standard output."));
    if (!parser.Parse(arguments, io))
        return kExitSuccess;

    const QStringList given = parser.Positionals({QStringLiteral("add|strip"), QStringLiteral("ROM")}, 2);
    const QString& action = given[0];
    const bool add = action == QLatin1String("add");
    if (!add && action != QLatin1String("strip"))
        parser.Fail(Message(MessageId::UnknownHeaderAction, {action}));
    const QString& rom = given[1];
    const QString output = parser.Output(true, true);
    RefuseOutputOverInputs(output, {rom});

    const GameRom image = ReadGameRom(rom, io);
    if (add && image.form == RomForm::Headered)
        throw Refusal(rom, Message(MessageId::AlreadyHeadered));
    if (!add && image.form == RomForm::Headerless)
        throw Refusal(rom, Message(MessageId::AlreadyHeaderless));
    WriteNewFile(output, add ? QByteArray(HeaderSize(RomForm::Headered), '\0') + image.bytes : image.Cartridge(), io);
    return kExitSuccess;
}

} // namespace kelvarin::cli
