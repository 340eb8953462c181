#include "cli/output_files.h"

#include "qt_common/file_names.h"
#include "qt_common/file_paths.h"
#include "cli/byte_span.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "core/level/file_replacement.h"
#include "core/level/rom_image.h"

#include <filesystem>
#include <system_error>

namespace kelvarin::cli {
namespace {

namespace fs = std::filesystem;

Refusal WriteRefusal(const QString& path, const std::error_code& code)
{
    return Refusal(path, Message(MessageId::CannotWrite, {SystemReason(std::system_error(code))}));
}

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    if (IsStandardStream(a) || IsStandardStream(b))
        return false;
    std::error_code error;
    return fs::equivalent(qt_common::ToFilesystemPath(a), qt_common::ToFilesystemPath(b), error) && !error;
}

void RefuseOutputOverInputs(const QString& output, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        if (IsSameFile(output, input))
            throw Refusal(output, Message(MessageId::OutputIsAnInput, {qt_common::ShownName(input)}));
    }
}

void WriteNewFile(const QString& path, const QByteArray& bytes, CommandIo& io)
{
    if (IsStandardStream(path)) {
        io.out.flush();
        const QString name = Message(MessageId::StandardOutput);
        if (!io.binaryOut || io.binaryOut->write(bytes) != bytes.size())
            throw Refusal(name, Message(MessageId::CannotWrite, {Message(MessageId::WriteFailed)}));
        return;
    }

    const fs::path target = qt_common::ToFilesystemPath(path);
    std::error_code error;
    const auto status = fs::status(target, error);
    if (status.type() == fs::file_type::directory)
        throw Refusal(path, Message(MessageId::OutputIsADirectory));
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error))
        throw Refusal(path, Message(MessageId::CannotWrite, {Message(MessageId::ReasonNoFolder)}));

    try {
        WriteFileReplacing(target, AsStdBytes(bytes));
    } catch (const std::system_error& failure) {
        throw WriteRefusal(path, failure.code());
    }
}

void SaveLevelsInPlace(const GameRom& rom, const LevelGrid& grid)
{
    try {
        SaveLevels(qt_common::ToFilesystemPath(rom.path), grid, rom.form);
    } catch (const RomImageChanged&) {
        throw RomChangedRefusal(rom.path);
    } catch (const std::system_error& error) {
        throw RomAccessRefusal(rom.path, error, MessageId::CannotWrite);
    }
}

} // namespace kelvarin::cli
