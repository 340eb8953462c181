#include "ui/toolkit/progress_bar.h"

#include "ui/toolkit/repaint_now.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kelvarin::toolkit {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent), clock_([] { return std::chrono::steady_clock::now(); })
{
    setOrientation(Qt::Horizontal);
    // The bar draws no text (see paintEvent). QProgressBar is told its text
    // shows the value all the same: it then takes every new value as one to
    // repaint without measuring its style first, and that repaint is the one
    // SetValueAndRepaint holds back and paces itself.
    // A tuning only: with the text hidden the bar looks and works the same,
    // but Qt measures the style for nearly every one of a redraw's 143
    // values, to decide whether the fill moved. It is kept for
    // bench_draw_level's BM_DrawLevel (and bench_open's Opens, which redraw);
    // it came with the one-paint map board and has no figure of its own.
    // docs/performance.md tells how to take one; it may go when
    // BM_DrawLevel/16 is no slower without it.
    setFormat(QStringLiteral("%v"));
    setTextVisible(true);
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

std::chrono::nanoseconds ProgressBar::FrameTime() const
{
    const QScreen* shownOn = screen();
    qreal hertz = shownOn ? shownOn->refreshRate() : 0.0;
    // A screen that reports nothing sensible is taken as a common 60 Hz one.
    if (!(hertz >= 10.0 && hertz <= 1000.0))
        hertz = 60.0;
    return std::chrono::nanoseconds(std::llround(1e9 / hertz));
}

void ProgressBar::SetClock(Clock clock) { clock_ = std::move(clock); }

bool ProgressBar::PaintIsDue(int value) const
{
    if (!frameStart_ || value == minimum() || value == maximum())
        return true;
    return clock_() - *frameStart_ >= FrameTime();
}

void ProgressBar::PaintNow(const QRect& area)
{
    RepaintNow(*this, area);
    frameStart_ = clock_();
}

void ProgressBar::SetValueAndRepaint(int value)
{
    const int before = paintedValue_ < 0 ? -1 : FilledWidth(paintedValue_);
    if (value != this->value()) {
        // QProgressBar paints every value it is given; the pace is ours.
        const bool enabled = updatesEnabled();
        setUpdatesEnabled(false);
        setValue(value);
        setUpdatesEnabled(enabled);
    }
    if (!isVisible())
        return;
    if (paintedValue_ == this->value()) {
        // The empty bar set again as a task starts is on screen already; the
        // task's frames count from here.
        if (value == minimum())
            frameStart_ = clock_();
        return;
    }
    const int after = FilledWidth(this->value());
    QRect area = rect();
    if (before >= 0) {
        // Only the strip between the old and the new end of the fill.
        const QRect inner = Inner();
        area = QRect(inner.left() + std::min(before, after), inner.top(), std::abs(after - before), inner.height());
    }
    if (PaintIsDue(this->value()))
        PaintNow(area);
    else
        update(area); // painted with the next paint of the window at the latest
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
