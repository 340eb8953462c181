#pragma once

#include <QWidget>

#include <functional>

namespace kelvarin::toolkit {

// Work a window can get out of the way while its user is still finding the
// first command, so that the command does not pay for it.

// Calls `prepare` once, from the event loop, once the window's first paint
// is done. Nothing is called if the window is hidden or destroyed first.
void WhenFirstShown(QWidget& window, std::function<void()> prepare);

// Paints the widget twice in a row, each paint sent to the display at once.
// A display that holds on to the window's last buffers until its next frame
// (Wayland compositors may) makes the window's second paint within a frame
// use a buffer of its own. The first such buffer costs a fresh window-sized
// allocation; made here, it is ready when a task paints twice in one frame.
void PaintTwiceInARow(QWidget& widget);

} // namespace kelvarin::toolkit
