#include "ui/main_window/placement_keeper.h"

#include "core/units/twips.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace kelvarin {
namespace {

const QString kKeeperName = QStringLiteral("kelvarinPlacementKeeper");

// The frame around the client area; all zero while the platform has not
// reported it (before the window is shown, on some platforms).
QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

int ClientExtent(int outer, int frame)
{
    return std::clamp(outer - frame, 0, kLargestWindowPixels);
}

// A measure as read, held to `range` and kept in `restored`; gives it in
// whole pixels.
int Restore(float& restored, float twips, PixelRange range)
{
    restored = ClampTwips(twips, range);
    return PixelsFromTwips(restored, range);
}

} // namespace

static_assert(kLargestWindowPixels == QWIDGETSIZE_MAX - 1);

PlacementKeeper::PlacementKeeper(QWidget& window)
    : QObject(&window),
      window_(window),
      position_(window.frameGeometry().topLeft()),
      outerSize_(window.frameGeometry().size()),
      clientSize_(window.size()),
      fixedSize_(window.minimumSize() == window.maximumSize())
{
    setObjectName(kKeeperName);
    restored_ = {TwipsFromPixels(position_.x()), TwipsFromPixels(position_.y()), TwipsFromPixels(outerSize_.width()),
                 TwipsFromPixels(outerSize_.height())};
    window.installEventFilter(this);
}

PlacementKeeper& PlacementKeeper::For(QWidget& window)
{
    if (auto* keeper = window.findChild<PlacementKeeper*>(kKeeperName, Qt::FindDirectChildrenOnly))
        return *keeper;
    return *new PlacementKeeper(window);
}

const PlacementKeeper* PlacementKeeper::Find(const QWidget& window)
{
    return window.findChild<const PlacementKeeper*>(kKeeperName, Qt::FindDirectChildrenOnly);
}

void PlacementKeeper::PlaceLeft(float twips)
{
    position_.setX(Restore(restored_.left, twips, kPositionPixels));
    window_.move(position_); // a window's position is its frame's
}

void PlacementKeeper::PlaceTop(float twips)
{
    position_.setY(Restore(restored_.top, twips, kPositionPixels));
    window_.move(position_);
}

void PlacementKeeper::PlaceWidth(float twips)
{
    outerSize_.setWidth(Restore(restored_.width, twips, kSizePixels));
    ApplyOuterSize();
}

void PlacementKeeper::PlaceHeight(float twips)
{
    outerSize_.setHeight(Restore(restored_.height, twips, kSizePixels));
    ApplyOuterSize();
}

void PlacementKeeper::ApplyOuterSize()
{
    const QMargins frame = FrameOf(window_);
    if (!frame.isNull())
        frameTakenOff_ = true;
    const QSize client(ClientExtent(outerSize_.width(), frame.left() + frame.right()),
                       ClientExtent(outerSize_.height(), frame.top() + frame.bottom()));
    // A fixed-size window (the user cannot drag its border) stays fixed at the new size.
    if (fixedSize_)
        window_.setFixedSize(client);
    else
        window_.resize(client);
    clientSize_ = window_.size();
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != &window_ || frameTakenOff_
        || (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize))
        return false;
    if (window_.isMinimized() || FrameOf(window_).isNull())
        return false;
    try {
        if (window_.size() == clientSize_)
            ApplyOuterSize();
        else
            frameTakenOff_ = true; // resized by someone else meanwhile: leave it
    } catch (...) {
        // Nothing may escape into the event loop; the window keeps its size.
        frameTakenOff_ = true;
    }
    return false;
}

TwipsPlacement PlacementKeeper::PlacementToSave() const
{
    const QRect frame = window_.frameGeometry();
    const QSize client = window_.size();
    return {
        frame.x() == position_.x() ? restored_.left : TwipsFromPixels(frame.x()),
        frame.y() == position_.y() ? restored_.top : TwipsFromPixels(frame.y()),
        client.width() == clientSize_.width() ? restored_.width : TwipsFromPixels(frame.width()),
        client.height() == clientSize_.height() ? restored_.height : TwipsFromPixels(frame.height()),
    };
}

} // namespace kelvarin
