#pragma once

// The main window's placement memory: its position and outer size are read
// from the per-user settings store when the window loads and written back when
// it closes. The store is a QSettings under the application name "KELVARIN",
// group "Settings", keys "MainLeft", "MainTop", "MainWidth" and "MainHeight",
// each the decimal text of a value in twips (15 twips per logical pixel).
// Left and top are the frame's top-left corner on the screen; width and height
// are outer measures, frame and menu bar included.

#include <memory>

class QSettings;
class QWidget;

namespace kelvarin {

// The per-user store: an INI file, "KELVARIN/KELVARIN.ini" in the user's
// configuration folder ($XDG_CONFIG_HOME or ~/.config on Linux, %APPDATA% on
// Windows).
std::unique_ptr<QSettings> OpenPlacementStore();

// The load step: call once, after the window and its controls exist and before
// it is first shown. Sets left, top, width and height in that order, each as
// soon as it is read. A key with no value, or whose text does not read as a
// number (the empty text included), gets its default: left 1000, top 1000,
// width 6500, height 6500. Values are not compared with the screen or with
// each other; only what the toolkit cannot hold is clamped. A window with a
// fixed size stays fixed, at the new size. Also starts keeping the order in
// which the program's windows open (see SavePlacement).
void RestorePlacement(QWidget& window, QSettings& store);
void RestorePlacement(QWidget& window); // from OpenPlacementStore()

// The close step: call from the window's close handling, whatever the route.
// First closes every other open window of the program, last opened first;
// then, unless the window is minimised, writes all four values, changed or not
// (a minimised window leaves the stored values as they were).
// A measure still as restored is written back as it was read, so an unmoved
// window keeps its stored text exactly. Nothing is reported to the user and no
// failure of the store is thrown (a store that refuses the write, such as a
// read-only file, keeps its error in its status): the caller closes the window
// whatever happened.
void SavePlacement(QWidget& window, QSettings& store);
void SavePlacement(QWidget& window); // to OpenPlacementStore()

} // namespace kelvarin
