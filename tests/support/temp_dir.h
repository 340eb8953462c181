#pragma once

// A folder of its own for one test, under the system's temporary folder,
// removed with everything in it when the test ends.

#include <filesystem>
#include <string_view>

namespace kelvarin::testing {

class TempDir {
public:
    // Throws std::filesystem::filesystem_error when no folder can be made.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // A name in the folder; the name is UTF-8, so "ä" or "ロム" mean the same
    // on every system.
    std::filesystem::path operator/(std::string_view utf8Name) const;

private:
    std::filesystem::path path_;
};

// A path from UTF-8 text, on every system.
std::filesystem::path Utf8Path(std::string_view utf8Text);

// A path's text as UTF-8, on every system.
std::string Utf8Text(const std::filesystem::path& path);

} // namespace kelvarin::testing
