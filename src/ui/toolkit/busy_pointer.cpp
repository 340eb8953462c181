/*
 * Sets or unsets one window's wait cursor; nested calls are not counted.
 */
#include "ui/toolkit/busy_pointer.h"

#include <QWidget>

namespace kelvarin::toolkit {

void SetBusyPointer(QWidget& window, bool busy)
{
    if (busy)
        window.setCursor(Qt::WaitCursor);
    else
        window.unsetCursor();
}

} // namespace kelvarin::toolkit
