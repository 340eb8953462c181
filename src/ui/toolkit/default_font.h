#pragma once

#include <QFont>
#include <QString>

class QApplication;

namespace kelvarin::toolkit {

// The program's title, used as the application name (the settings store is
// addressed by it).
inline constexpr const char* kProgramTitle = "KELVARIN";

// The one font every window and control uses: no control sets its own. The
// layouts were designed around a small dialog font, so this is a compact sans
// font sized in logical pixels, the unit the layouts are measured in; the texts
// then fit their boxes at any screen density.
QFont DefaultApplicationFont();

// Sets the default font, the application name and version once, at start-up.
void ApplyToolkitDefaults(QApplication& app);

} // namespace kelvarin::toolkit
