#include "ui/toolkit/open_windows.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>

namespace kelvarin::toolkit {
namespace {

constexpr const char* kOpenedAs = "kelvarinOpenedAs";

bool IsProgramWindow(const QWidget& widget)
{
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// Stamps each window with a rising number when it is shown, and removes the
// stamp when it is hidden, so that a window shown again counts as opened anew.
class OpeningOrder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!IsProgramWindow(*widget))
            return false;
        if (event->type() == QEvent::Show) {
            if (!widget->property(kOpenedAs).isValid())
                widget->setProperty(kOpenedAs, ++counter_);
        } else if (!widget->isVisible()) {
            widget->setProperty(kOpenedAs, QVariant());
        }
        return false;
    }

private:
    qulonglong counter_ = 0;
};

} // namespace

void TrackOpenWindows()
{
    static OpeningOrder* order = nullptr;
    if (order || !qApp)
        return;
    order = new OpeningOrder(qApp);
    qApp->installEventFilter(order);
}

QList<QPointer<QWidget>> OpenWindows()
{
    QList<QWidget*> windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget* widget : all) {
        if (widget->isVisible() && IsProgramWindow(*widget))
            windows << widget;
    }
    // Windows shown before tracking began have no stamp; they come first.
    std::stable_sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(kOpenedAs).toULongLong() < b->property(kOpenedAs).toULongLong();
    });
    QList<QPointer<QWidget>> result;
    for (QWidget* widget : windows)
        result << QPointer<QWidget>(widget);
    return result;
}

void CloseOtherWindows(const QWidget& keep)
{
    const QList<QPointer<QWidget>> windows = OpenWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        // Closing one window may close or delete another; skip those.
        if (*it && *it != &keep && (*it)->isVisible())
            (*it)->close();
    }
}

} // namespace kelvarin::toolkit
