#pragma once

#include <QFont>
#include <QString>

class QApplication;

namespace kelvarin::toolkit {

// The one font every window and control uses: no control sets its own. The
// layouts were designed around a small dialog font, so this is a compact sans
// font sized in logical pixels, the unit the layouts are measured in; the texts
// then fit their boxes at any screen density.
QFont DefaultApplicationFont();

// Sets the default font, the application name (the program's title) and the
// version once, at start-up.
void ApplyToolkitDefaults(QApplication& app);

} // namespace kelvarin::toolkit
