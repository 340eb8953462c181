#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kelvarin::toolkit {

// Starts keeping the order in which the program's windows are opened. Called
// once the application exists; calling it again does nothing.
void TrackOpenWindows();

// The program's open (visible) windows in the order they were opened, the
// first opened at index 0. Menus, tooltips and other popups are not windows.
QList<QPointer<QWidget>> OpenWindows();

// Closes every open window except the given one, the last opened first.
void CloseOtherWindows(const QWidget& keep);

} // namespace kelvarin::toolkit
