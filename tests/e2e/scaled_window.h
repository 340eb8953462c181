#pragma once

// The editor's main window at a display scale, read from a screenshot, and
// the check that it is the window at 100% grown by that scale: the window
// itself, the place of its client area, every control's box and every line
// of every label's text. For the programs that drive a real editor at 125%,
// 150% or 200%; the map's cells are checked by Level0Pictures::wrongCells.

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvarin::testing {

// What a screenshot shows of the main window, in the screen's pixels.
struct MainWindowOnScreen {
    // The whole window, its frame included: the box of the pixels that are
    // not the desktop's colour.
    QRect window;
    // The client area's top-left corner, found from the tile information
    // box: within half a pixel of the true corner, which at a scale may lie
    // between pixels.
    QPointF clientArea;
    // Each control's visible box, relative to clientArea: the box of the
    // pixels unlike the client area's background, looked for in the
    // control's layout box grown by two logical pixels.
    QMap<QString, QRectF> controls;
    // Each label's lines of text, relative to the label's box: the box of
    // its text's rows, split where a row holds no text.
    QMap<QString, QList<QRectF>> labelLines;
    // The labels whose text reaches the bottom or right edge of their box,
    // where the label cuts it off.
    QStringList cutLabels;
};

// Reads the main window off a screenshot taken at `scale` (device pixels per
// logical pixel); `desktop` is the colour around the windows. Nothing when
// the tile information box is not on the screen (the editing controls are
// hidden).
std::optional<MainWindowOnScreen> ReadMainWindow(const QImage& screen, qreal scale, QRgb desktop);

// What the window does not show (yet), each a sentence: a control not seen,
// a label without text; empty once everything shows.
QStringList NotShown(const MainWindowOnScreen& shown);

// How the window read at `scale` differs from the same window read at 100%
// grown by that scale, each difference a sentence; empty when the window,
// the place of its client area under the menu bar, every control's box and
// every line of every label's text grew by the scale, and no label cuts its
// text off.
QStringList DifferencesFromGrown(const MainWindowOnScreen& unscaled, const MainWindowOnScreen& scaled, qreal scale);

} // namespace kelvarin::testing
