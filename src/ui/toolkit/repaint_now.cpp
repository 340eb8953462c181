/*
 * Repaints synchronously, then syncs with the display only where the platform name starts with
 * "wayland", such as "wayland-egl".
 */
#include "ui/toolkit/repaint_now.h"

#include <QGuiApplication>
#include <QWidget>

namespace kelvarin::toolkit {

void RepaintNow(QWidget& widget, const QRect& area)
{
    if (area.isEmpty())
        widget.repaint();
    else
        widget.repaint(area);
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QGuiApplication::sync();
}

} // namespace kelvarin::toolkit
