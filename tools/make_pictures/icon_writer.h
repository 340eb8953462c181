#pragma once

#include <QString>

namespace kelvarin::tools {

// Writes the application icon, made from the logo, into a hicolor icon theme
// tree: <root>/<N>x<N>/apps/org.kelvarin.Kelvarin.png for 16, 32, 48 and 256.
// Throws std::runtime_error when a file cannot be written.
void WriteAppIcons(const QString& themeRoot);

} // namespace kelvarin::tools
