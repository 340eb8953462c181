/*
 * Converts file names between the strings the commands keep and filesystem paths, in both
 * directions, taking the strings as UTF-8 on Windows and as plain bytes elsewhere.
 */
#include "cli/file_arguments.h"

namespace kelvarin::cli {

std::filesystem::path ArgumentPath(const std::string& argument)
{
#ifdef _WIN32
    // A std::string would be read in the system's code page here; char8_t marks the bytes as
    // UTF-8.
    return std::filesystem::path(std::u8string(argument.begin(), argument.end()));
#else
    return std::filesystem::path(argument);
#endif
}

std::string ArgumentOfPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.native();
#endif
}

} // namespace kelvarin::cli
