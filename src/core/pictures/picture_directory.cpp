#include "core/pictures/picture_directory.h"

namespace kelvarin {

std::filesystem::path PictureDirectory::FilePath(std::string_view fileName) const
{
    // Joined as text, so that a separator already at the directory's end is
    // kept and doubled rather than folded; the UTF-8 form then says how the
    // bytes are meant on every system.
    std::u8string text;
    text.reserve(text_.size() + 1 + fileName.size());
    text.append(text_.begin(), text_.end());
    text += static_cast<char8_t>(kPathSeparator);
    text.append(fileName.begin(), fileName.end());
    return std::filesystem::path(text);
}

} // namespace kelvarin
