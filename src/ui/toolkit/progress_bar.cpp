#include "ui/toolkit/progress_bar.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kelvarin::toolkit {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setOrientation(Qt::Horizontal);
    setTextVisible(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect ProgressBar::Inner() const { return rect().adjusted(1, 1, -1, -1); }

int ProgressBar::FilledWidth(int value) const
{
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0)
        return value > minimum() ? Inner().width() : 0;
    const qint64 done = std::clamp<qint64>(qint64(value) - minimum(), 0, span);
    return int(done * Inner().width() / span);
}

void ProgressBar::SetValueAndRepaint(int value)
{
    const int before = paintedValue_ < 0 ? -1 : FilledWidth(paintedValue_);
    setValue(value);
    if (!isVisible() || paintedValue_ == this->value())
        return;
    const int after = FilledWidth(this->value());
    if (before < 0) {
        repaint();
    } else if (before != after) {
        // Only the strip between the old and the new end of the fill.
        const QRect inner = Inner();
        repaint(QRect(inner.left() + std::min(before, after), inner.top(), std::abs(after - before), inner.height()));
    }
    paintedValue_ = this->value();
}

void ProgressBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inner = Inner();
    if (!inner.contains(event->rect())) {
        // A one-pixel frame, as four thin fills.
        const QColor frame = palette().color(QPalette::Mid);
        const QRect box = rect();
        painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), frame);
        painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), frame);
        painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), frame);
        painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), frame);
    }
    const int filled = FilledWidth(value());
    const QRect done = QRect(inner.left(), inner.top(), filled, inner.height()) & event->rect();
    const QRect todo = QRect(inner.left() + filled, inner.top(), inner.width() - filled, inner.height()) & event->rect();
    if (!done.isEmpty())
        painter.fillRect(done, palette().color(QPalette::Highlight));
    if (!todo.isEmpty())
        painter.fillRect(todo, palette().color(QPalette::Base));
    paintedValue_ = value();
}

} // namespace kelvarin::toolkit
