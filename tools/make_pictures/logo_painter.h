#pragma once

#include <QImage>

namespace kelvarin::tools {

// The size of the About box logo.
inline constexpr int kLogoSize = 48;

// The program's logo: a bold "K" over a three-by-three grid of map tiles,
// one tile in each set's colour family.
QImage PaintLogo();

} // namespace kelvarin::tools
