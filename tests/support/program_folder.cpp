/*
 * Puts minimal shell scripts on disk and swaps process-wide state, two environment variables and
 * the working directory, for the lifetime of an object. Each guard saves the old value in its
 * initialiser list, before its body sets the new one, and its destructor puts the old one back.
 * Guards of one kind that overlap must therefore end in the reverse order of their making.
 */
#include "support/program_folder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace kelvarin::testing {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    // Unset gives nothing and set but empty gives an empty string, so that on POSIX each is
    // restored as it was.
    if (!value)
        return std::nullopt;
    return std::string(value);
}

void SetVariable(const char* name, const std::optional<std::string>& value)
{
#ifdef _WIN32
    // An empty value removes the variable there.
    _putenv_s(name, value ? value->c_str() : "");
#else
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
#endif
}

} // namespace

bool WriteProgram(const fs::path& path, bool executable)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error)
        return false;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << "#!/bin/sh\n";
        if (!file.flush())
            return false;
    }
    auto permissions = fs::perms::owner_read | fs::perms::owner_write;
    if (executable)
        permissions |= fs::perms::owner_exec;
    // Replace sets exactly these bits, whatever the umask gave a new file.
    fs::permissions(path, permissions, fs::perm_options::replace, error);
    return !error;
}

ScopedSearchEnvironment::ScopedSearchEnvironment(const std::string& searchPath,
                                                 const std::optional<std::string>& desktop)
    : path_(Variable("PATH")), desktop_(Variable("XDG_CURRENT_DESKTOP"))
{
    SetVariable("PATH", searchPath);
    SetVariable("XDG_CURRENT_DESKTOP", desktop);
}

ScopedSearchEnvironment::~ScopedSearchEnvironment()
{
    SetVariable("PATH", path_);
    SetVariable("XDG_CURRENT_DESKTOP", desktop_);
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }

ScopedCurrentDir::~ScopedCurrentDir()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text: "a" to "aa" turns "aba" into "aabaa". from must
    // not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace kelvarin::testing
