#pragma once

#include <QString>

namespace kelvarin::tools {

// Writes the application icon, made from the logo, into a hicolor icon theme
// tree: <root>/<N>x<N>/apps/org.kelvarin.Kelvarin.png for 16, 32, 48 and 256.
// Throws std::runtime_error when a file cannot be written.
void WriteAppIcons(const QString& themeRoot);

// Writes the same icon, in the same four sizes, as one Windows icon file
// (.ico) for the programs' resources. Throws std::runtime_error when the file
// cannot be written.
void WriteWindowsIcon(const QString& path);

} // namespace kelvarin::tools
