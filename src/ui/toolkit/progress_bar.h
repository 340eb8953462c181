#pragma once

#include <QProgressBar>

namespace kelvarin::toolkit {

// A plain horizontal bar without text whose value is on screen as soon as it
// is set: a long task that keeps the event loop waiting still shows progress.
// It draws itself flat (a sunken box, filled from the left in the highlight
// colour), so that showing each value costs next to nothing beside the work
// it reports on.
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    // Sets the value and paints the bar at once where it changed.
    void SetValueAndRepaint(int value);

    // How far the fill reaches into the box, in pixels from its inner left edge.
    int FilledWidth(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Inner() const;

    int paintedValue_ = -1;
};

} // namespace kelvarin::toolkit
