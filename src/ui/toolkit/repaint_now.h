#pragma once

#include <QRect>

class QWidget;

namespace kelvarin::toolkit {

// Paints that part of the widget (the whole widget for an empty rectangle)
// and sends the window's new image to the display at once, not when the
// event loop next runs: Wayland holds a window's new buffer until its
// connection is flushed.
void RepaintNow(QWidget& widget, const QRect& area = {});

} // namespace kelvarin::toolkit
