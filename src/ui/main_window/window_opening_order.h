#pragma once

// The order in which the program's windows were opened. Qt lists top-level
// widgets in no particular order, so the order is kept here: each time a
// top-level window is shown it becomes the last opened.

#include <QList>

class QWidget;

namespace kelvarin {

// Starts keeping the opening order (once; later calls do nothing). Needs the
// QApplication; windows shown before the first call count as opened earlier
// than every window shown after it.
void TrackWindowOpeningOrder();

// The program's open windows, first opened first: visible top-level widgets,
// leaving out the toolkit's transient ones (menus, tooltips). Windows opened
// before tracking began come first, among themselves in no fixed order.
QList<QWidget*> OpenWindowsInOpeningOrder();

} // namespace kelvarin
