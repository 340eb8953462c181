#include "ui/toolkit/progress_bar.h"

namespace kelvarin::toolkit {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setOrientation(Qt::Horizontal);
    setTextVisible(false);
}

void ProgressBar::SetValueAndRepaint(int value)
{
    // QProgressBar repaints by itself only when the change is big enough to
    // move the bar by a whole chunk; here every value is shown.
    setValue(value);
    if (paintedValue_ != this->value() && isVisible())
        repaint();
}

void ProgressBar::paintEvent(QPaintEvent* event)
{
    QProgressBar::paintEvent(event);
    paintedValue_ = value();
}

} // namespace kelvarin::toolkit
