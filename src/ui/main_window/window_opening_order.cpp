/*
 * Keeps a list of top-level widgets in the order they were last shown, fed by an event filter on
 * the application object. TrackWindowOpeningOrder installs the filter once.
 * OpenWindowsInOpeningOrder merges that list with Qt's own list of top-level widgets, so windows
 * shown before tracking began still appear, ahead of the tracked ones.
 */
#include "ui/main_window/window_opening_order.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kelvarin {
namespace {

bool IsOpenProgramWindow(const QWidget* widget)
{
    if (widget == nullptr || !widget->isWindow() || !widget->isVisible())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// Watches every Show event of the application for top-level widgets.
class WindowOpeningOrder final : public QObject {
public:
    explicit WindowOpeningOrder(QObject* application) : QObject(application)
    {
        application->installEventFilter(this);
    }

    const QList<QPointer<QWidget>>& Opened()
    {
        // A destroyed widget leaves a null QPointer behind, so nulls are dropped before the list
        // is handed out.
        opened_.removeAll(nullptr);
        return opened_;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                try {
                    opened_.removeAll(nullptr);
                    // Showing a window again moves it to the end: A, B, then A shown again gives
                    // B, A.
                    opened_.removeAll(widget);
                    opened_.append(widget);
                } catch (...) {
                    // Nothing may escape into the event loop; at worst this
                    // window keeps its earlier place in the order.
                }
            }
        }
        // False lets the event go on to its receiver.
        return false;
    }

private:
    QList<QPointer<QWidget>> opened_;
};

// Owned by the application; gone (null) once the application is.
QPointer<WindowOpeningOrder> theOrder;

} // namespace

void TrackWindowOpeningOrder()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && theOrder.isNull())
        theOrder = new WindowOpeningOrder(application);
}

QList<QWidget*> OpenWindowsInOpeningOrder()
{
    QList<QWidget*> tracked;
    if (!theOrder.isNull()) {
        for (const QPointer<QWidget>& window : theOrder->Opened())
            tracked.append(window.data());
    }

    QList<QWidget*> open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (IsOpenProgramWindow(window) && !tracked.contains(window))
            open.append(window);
    }
    // A tracked window may be hidden by now, so each is tested again here.
    for (QWidget* window : tracked) {
        if (IsOpenProgramWindow(window))
            open.append(window);
    }
    return open;
}

} // namespace kelvarin
