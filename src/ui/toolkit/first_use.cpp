#include "ui/toolkit/first_use.h"

#include "ui/toolkit/repaint_now.h"

#include <QTimer>
#include <QWindow>

namespace kelvarin::toolkit {
namespace {

// Waits for the window to show, then for its first exposure. Qt paints an
// exposed window while handling the exposure, so a call queued from there
// comes once the window's first image is made. Made a child of the window,
// it goes with the window, and so does the queued call.
class FirstExposure : public QObject {
public:
    FirstExposure(QWidget& window, std::function<void()> prepare)
        : QObject(&window), window_(window), prepare_(std::move(prepare))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && window_.windowHandle()) {
            // The native window is made by now, and not yet exposed.
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (watched != &window_ && event->type() == QEvent::Expose &&
                   static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (window_.isVisible())
                    prepare_();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> prepare_;
};

} // namespace

void WhenFirstShown(QWidget& window, std::function<void()> prepare)
{
    new FirstExposure(window, std::move(prepare));
}

// Kept for a measured gain (docs/performance.md, "The first Open readied
// while idle"): bench_open's BM_FirstOpen with --platform=wayland went from
// 2.53 to 1.69 times its back-to-back reads and loads, with 16-pixel
// pictures, once the main window did this while idle; on xcb it changed
// nothing. It may go when that benchmark on Wayland is no slower without it,
// e.g. with a compositor that gives buffers back at once.
void PaintTwiceInARow(QWidget& widget)
{
    RepaintNow(widget);
    RepaintNow(widget);
}

} // namespace kelvarin::toolkit
