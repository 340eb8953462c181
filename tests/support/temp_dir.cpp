/*
 * Makes a randomly named folder that is deleted with its object, and converts between paths and
 * UTF-8 text by way of char8_t strings, which std::filesystem takes as UTF-8 whatever the narrow
 * encoding.
 */
#include "support/temp_dir.h"

#include <random>
#include <string>
#include <system_error>

namespace kelvarin::testing {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    const fs::path base = fs::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0;; ++attempt) {
        const fs::path candidate = base / ("kelvarin-test-" + std::to_string(random()));
        std::error_code error;
        // The call gives false without an error when the folder already exists, so a name in use
        // leads to another try, 101 at most.
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        if (attempt == 100)
            throw fs::filesystem_error("cannot make a temporary folder", candidate,
                                       error ? error : std::make_error_code(std::errc::file_exists));
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempDir::operator/(std::string_view utf8Name) const { return path_ / Utf8Path(utf8Name); }

fs::path Utf8Path(std::string_view utf8Text)
{
    return fs::path(std::u8string(utf8Text.begin(), utf8Text.end()));
}

std::string Utf8Text(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace kelvarin::testing
