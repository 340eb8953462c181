#pragma once

#include <QProgressBar>

#include <chrono>
#include <functional>
#include <optional>

namespace kelvarin::toolkit {

// A plain horizontal bar without text that keeps pace with the display while
// a long task keeps the event loop waiting. It draws itself flat (a sunken
// box, filled from the left in the highlight colour).
//
// Showing a value costs a trip to the display: the window's backing store is
// flushed with everything changed so far. So the bar paints at most once per
// display frame, which is as often as anyone can see it change. The minimum,
// set as a task starts and again as it ends, and the full bar are always
// shown at once, and the task's frames count from its start: a task shorter
// than a frame shows the empty bar, the full bar and the empty bar again. A
// value set within a frame of the last paint waits for the next value set
// after that frame, or for the event loop, whichever comes first.
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ProgressBar(QWidget* parent = nullptr);

    // Sets the value and shows it within the current display frame.
    void SetValueAndRepaint(int value);

    // How far the fill reaches into the box, in pixels from its inner left edge.
    int FilledWidth(int value) const;

    // The time one frame stays on the bar's screen (60 Hz when the screen
    // does not say).
    std::chrono::nanoseconds FrameTime() const;

    // Where the bar reads the time; the steady clock unless replaced.
    void SetClock(Clock clock);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Inner() const;
    bool PaintIsDue(int value) const;
    void PaintNow(const QRect& area);

    Clock clock_;
    int paintedValue_ = -1;
    // When the frame the bar is in began: its last paint, or the start of a
    // task whose empty bar was already shown. None before the first paint.
    std::optional<std::chrono::steady_clock::time_point> frameStart_;
};

} // namespace kelvarin::toolkit
