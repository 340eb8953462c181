#pragma once

#include <QProgressBar>

namespace kelvarin::toolkit {

// A plain horizontal bar without text whose value is on screen as soon as it
// is set: a long task that keeps the event loop waiting still shows progress.
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    // Sets the value and repaints the bar at once if it does not show it yet.
    void SetValueAndRepaint(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int paintedValue_ = -1;
};

} // namespace kelvarin::toolkit
