#pragma once

// What restoring the placement did to the main window, kept with the window
// (as its child object) until it closes.
//
// Twips seldom fall on whole pixels (1000 twips is 66.67 pixels), so the values
// read are kept as they were: a measure the user has not changed since is
// written back exactly as it was read, and a moved window stores its new place.
//
// The outer size includes the window frame, which some platforms report only
// once the window is shown. Until then the whole outer size goes to the client
// area; as soon as the frame is known the frame is taken off again.

#include <QObject>
#include <QPoint>
#include <QSize>

class QEvent;
class QWidget;

namespace kelvarin {

// Left, top, width and height in twips; outer measures, screen coordinates.
struct TwipsPlacement {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

class PlacementKeeper final : public QObject {
    Q_OBJECT

public:
    // The window's keeper, made on first use.
    static PlacementKeeper& For(QWidget& window);
    // The window's keeper, or null when its placement was never restored.
    static const PlacementKeeper* Find(const QWidget& window);

    // Each takes effect at once. Values beyond what the toolkit can hold are
    // clamped (and kept clamped); nothing else limits them.
    void PlaceLeft(float twips);
    void PlaceTop(float twips);
    void PlaceWidth(float twips);
    void PlaceHeight(float twips);

    // The placement to store now: restored values for the measures that are
    // still as restored, the window's present measures for the others.
    TwipsPlacement PlacementToSave() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PlacementKeeper(QWidget& window);
    void ApplyOuterSize();

    QWidget& window_;
    TwipsPlacement restored_;
    QPoint position_;  // frame top-left asked for, pixels
    QSize outerSize_;  // outer size asked for, pixels
    QSize clientSize_; // client size set to give it, pixels
    bool fixedSize_;   // the user cannot resize the window; it stays so
    bool frameTakenOff_ = false;
};

} // namespace kelvarin
