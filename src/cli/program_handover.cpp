#include "cli/program_handover.h"

#include "cli/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace kelvarin::cli {
namespace {

// The environment variable in which kelvarin-cli tells a helper program the
// folder it was started from.
constexpr char kToolDirVariable[] = "KELVARIN_CLI_DIR";

std::vector<char*>& ProgramArguments()
{
    static std::vector<char*> arguments;
    return arguments;
}

const char* ProgramName(CommandProgram program)
{
    return program == CommandProgram::Maps ? kMapsProgramName : kPictureProgramName;
}

#ifdef __linux__
namespace fs = std::filesystem;

bool IsProgram(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Where the helper program is: beside the running program, or in the
// libexec folder beside its bin folder, wherever its prefix. Never elsewhere:
// it must be the one built or installed with this tool.
fs::path FindProgram(const fs::path& toolDir, const char* name)
{
    const fs::path candidates[] = {
        toolDir / name,
        toolDir / KELVARIN_CLI_LIBEXEC_FROM_BIN / name,
    };
    for (const fs::path& candidate : candidates) {
        if (IsProgram(candidate))
            return candidate.lexically_normal();
    }
    return {};
}
#endif

} // namespace

void KeepProgramArguments(int argc, char* argv[])
{
    ProgramArguments().assign(argv, argv + argc);
    ProgramArguments().push_back(nullptr);
}

void HandOver(CommandProgram program, CommandIo& io)
{
    const char* name = ProgramName(program);
#ifdef __linux__
    std::error_code error;
    const fs::path running = fs::read_symlink("/proc/self/exe", error);
    const fs::path helper = error ? fs::path() : FindProgram(running.parent_path(), name);
    if (helper.empty())
        throw Refusal(name, Message(program == CommandProgram::Maps ? MessageId::MapsProgramMissing
                                                                    : MessageId::PictureProgramMissing,
                                    {KELVARIN_CLI_LIBEXEC_FROM_BIN}));
    // Nothing is written before the helper takes over; what is buffered goes
    // out first all the same.
    io.out.flush();
    io.err.flush();
    std::fflush(nullptr);
    ::setenv(kToolDirVariable, running.parent_path().c_str(), 1);
    ::execv(helper.c_str(), ProgramArguments().data());
    const int failure = errno;
    ::unsetenv(kToolDirVariable);
    throw Refusal(helper.native(), Message(MessageId::HelperProgramFailed, {std::strerror(failure)}));
#else
    (void)io;
    throw Refusal(name, Message(MessageId::HelperProgramFailed, {Message(MessageId::HandOverUnsupported)}));
#endif
}

std::string HandedOverFrom()
{
    const char* given = std::getenv(kToolDirVariable);
    return given ? given : std::string();
}

} // namespace kelvarin::cli
