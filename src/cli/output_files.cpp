/*
 * Writes a command's results, either as a new file or standard output, or into an existing ROM
 * image, and turns failures to write into a Refusal that names the target. The writers do not
 * compare the output with the inputs themselves: a caller that has inputs to protect must call
 * RefuseOutputOverInputs first.
 */
#include "cli/output_files.h"

#include "cli/input_files.h"
#include "cli/messages.h"
#include "core/level/file_replacement.h"
#include "core/level/rom_image.h"

#include <filesystem>
#include <system_error>

namespace kelvarin::cli {
namespace {

namespace fs = std::filesystem;

Refusal WriteRefusal(const std::string& path, const std::error_code& code)
{
    return Refusal(path, Message(MessageId::CannotWrite, {SystemReason(std::system_error(code))}));
}

} // namespace

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (IsStandardStream(a) || IsStandardStream(b))
        return false;
    std::error_code error;
    // A failed comparison counts as "not the same", so an output file that does not exist yet
    // passes.
    return fs::equivalent(ArgumentPath(a), ArgumentPath(b), error) && !error;
}

void RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs)
{
    for (const std::string& input : inputs) {
        if (IsSameFile(output, input))
            throw Refusal(output, Message(MessageId::OutputIsAnInput, {ShownFileName(input)}));
    }
}

void WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes, CommandIo& io)
{
    if (IsStandardStream(path)) {
        // Text already buffered for the output goes out before the raw bytes.
        io.out.flush();
        const std::string name = Message(MessageId::StandardOutput);
        if (!io.binaryOut
            || !io.binaryOut->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            throw Refusal(name, Message(MessageId::CannotWrite, {Message(MessageId::WriteFailed)}));
        return;
    }

    const fs::path target = ArgumentPath(path);
    std::error_code error;
    // The error is not looked at: a missing target is the normal case and only a directory matters
    // here. status follows symbolic links, so a link to a directory is refused too.
    const auto status = fs::status(target, error);
    if (status.type() == fs::file_type::directory)
        throw Refusal(path, Message(MessageId::OutputIsADirectory));
    // A bare name such as "out.bin" has no parent path and lands in the working directory.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error))
        throw Refusal(path, Message(MessageId::CannotWrite, {Message(MessageId::ReasonNoFolder)}));

    try {
        WriteFileReplacing(target, bytes);
    } catch (const std::system_error& failure) {
        throw WriteRefusal(path, failure.code());
    }
}

void SaveLevelsInPlace(const GameRom& rom, const LevelGrid& grid)
{
    try {
        SaveLevels(ArgumentPath(rom.path), grid, rom.form);
    } catch (const RomImageChanged&) {
        // This refusal carries no system reason, unlike the one below, which is built from the
        // error.
        throw RomChangedRefusal(rom.path);
    } catch (const std::system_error& error) {
        throw RomAccessRefusal(rom.path, error, MessageId::CannotWrite);
    }
}

} // namespace kelvarin::cli
