#include "cli/picture_program.h"

#include "cli/messages.h"
#include "qt_common/file_names.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace kelvarin::cli {
namespace {

std::vector<char*>& ProgramArguments()
{
    static std::vector<char*> arguments;
    return arguments;
}

#ifdef __linux__
namespace fs = std::filesystem;

bool IsProgram(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Where the picture program is: beside kelvarin-cli (the build folder), or
// in the libexec folder beside its bin folder (an installed tool, wherever
// its prefix). Never elsewhere: it must be the one installed with this tool.
fs::path FindPictureProgram(const fs::path& toolDir)
{
    const fs::path candidates[] = {
        toolDir / kPictureProgramName,
        toolDir / KELVARIN_CLI_LIBEXEC_FROM_BIN / kPictureProgramName,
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

void RunPictureProgram(CommandIo& io)
{
#ifdef __linux__
    std::error_code error;
    const fs::path tool = fs::read_symlink("/proc/self/exe", error);
    const fs::path program = error ? fs::path() : FindPictureProgram(tool.parent_path());
    if (program.empty()) {
        throw Refusal(QString::fromLatin1(kPictureProgramName),
                      Message(MessageId::PictureProgramMissing,
                              {QString::fromLatin1(KELVARIN_CLI_LIBEXEC_FROM_BIN)}));
    }
    // Nothing is written before the picture program takes over; what is
    // buffered goes out first all the same.
    io.out.flush();
    io.err.flush();
    std::fflush(nullptr);
    ::setenv(kToolDirVariable, tool.parent_path().c_str(), 1);
    ::execv(program.c_str(), ProgramArguments().data());
    const int failure = errno;
    ::unsetenv(kToolDirVariable);
    throw Refusal(qt_common::DecodeName(QByteArray(program.c_str())),
                  Message(MessageId::PictureProgramFailed, {QString::fromLocal8Bit(std::strerror(failure))}));
#else
    (void)io;
    throw Refusal(QString::fromLatin1(kPictureProgramName),
                  Message(MessageId::PictureProgramFailed, {QStringLiteral("not supported here")}));
#endif
}

QString ToolDir()
{
    const QByteArray given = qgetenv(kToolDirVariable);
    if (!given.isEmpty())
        return qt_common::DecodeName(given);
    return QCoreApplication::applicationDirPath();
}

} // namespace kelvarin::cli
