#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvarin {

// The separator put between the picture directory and a file name.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The About box's logo, beside the tile pictures.
inline constexpr std::string_view kLogoFileName = "logo.bmp";

// The directory the tile pictures and the logo are read from: its name as the
// platform gave it, kept as UTF-8 text and never tidied. Empty until one is
// recorded.
class PictureDirectory {
public:
    PictureDirectory() = default;
    explicit PictureDirectory(std::string utf8Text) : text_(std::move(utf8Text)) {}

    const std::string& Utf8Text() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }

    // A file in the directory, as the file functions take it: the directory's
    // text unchanged, one separator, then the file name (UTF-8). This is the
    // one place where the directory's text becomes a path. Never touches the
    // disk.
    std::filesystem::path FilePath(std::string_view fileName) const;

    friend bool operator==(const PictureDirectory&, const PictureDirectory&) = default;

private:
    std::string text_;
};

} // namespace kelvarin
