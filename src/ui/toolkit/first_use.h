#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>

namespace kelvarin::toolkit {

// Work a window can get out of the way while its user is still finding the
// first command, so that the command does not pay for it.

// Calls `prepare` once, from the event loop, after the window's first paint
// has been sent to the display. Nothing is called if the window goes first.
void WhenFirstShown(QWidget& window, std::function<void()> prepare);

// Draws each widget once into an image that is then thrown away, hidden
// widgets included. Their style, layout, text shaping and glyphs are then
// ready for the moment they are first shown.
void DrawOffScreen(std::initializer_list<QWidget*> widgets);

// Paints the widget twice in a row, each paint sent to the display at once.
// A display that holds on to the window's last buffers until its next frame
// (Wayland compositors may) makes the window's second paint within a frame
// use a buffer of its own. The first such buffer costs a fresh window-sized
// allocation; made now, it is ready when a task paints twice in one frame.
void PaintTwiceInARow(QWidget& widget);

} // namespace kelvarin::toolkit
