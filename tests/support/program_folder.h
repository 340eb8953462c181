#pragma once

// Stand-in programs for the search for the system-information tool, and the
// environment that search reads (PATH, the desktop, the working directory),
// set for a test's lifetime.

#include <filesystem>
#include <optional>
#include <string>

namespace kelvarin::testing {

// Writes a small shell script at path, creating the folders above it; with
// executable, the owner may run it.
bool WriteProgram(const std::filesystem::path& path, bool executable = true);

// PATH and XDG_CURRENT_DESKTOP as given (a desktop of nothing unsets it) while
// it lives; what was there before is put back afterwards.
class ScopedSearchEnvironment {
public:
    ScopedSearchEnvironment(const std::string& searchPath, const std::optional<std::string>& desktop);
    ~ScopedSearchEnvironment();
    ScopedSearchEnvironment(const ScopedSearchEnvironment&) = delete;
    ScopedSearchEnvironment& operator=(const ScopedSearchEnvironment&) = delete;

private:
    std::optional<std::string> path_;
    std::optional<std::string> desktop_;
};

// The working directory set to dir while it lives; the one before is put back
// afterwards.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::filesystem::path& dir);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::filesystem::path previous_;
};

// The text with every "from" in it replaced by "to": a row's placeholder for
// the temporary folder, such as "{root}", filled in.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

} // namespace kelvarin::testing
