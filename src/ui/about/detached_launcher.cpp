/*
 * Starts a program from one command line and reports only whether the start succeeded; an empty
 * line is refused on every platform.
 */
#include "ui/about/detached_launcher.h"

#include <vector>

#ifdef _WIN32
#include "core/windows_api.h"
#else
#include "core/system_info/shell_words.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#endif

namespace kelvarin {

bool DetachedLauncher::StartCommand(const std::string& commandLine)
{
    if (commandLine.empty())
        return false;
#ifdef _WIN32
    // CreateProcessA takes a writable, zero-terminated buffer, so the const string is copied.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // With no application name given, the program is taken from the line's first word.
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
#else
    const auto words = SplitShellWords(commandLine);
    // No value means malformed quoting, an empty list a blank line; front() and begin() + 1 below
    // need at least one word.
    if (!words || words->empty())
        return false;
    QStringList arguments;
    for (auto word = words->begin() + 1; word != words->end(); ++word)
        arguments << QFile::decodeName(QByteArray::fromStdString(*word));
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(words->front())), arguments);
#endif
}

} // namespace kelvarin
