#pragma once

class QWidget;

namespace kelvarin::toolkit {

// Shows the busy (hourglass) pointer over the window, or puts the default
// pointer back. Takes effect at once, without waiting for the event loop.
void SetBusyPointer(QWidget& window, bool busy);

} // namespace kelvarin::toolkit
