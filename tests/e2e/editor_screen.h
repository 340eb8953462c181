#pragma once

// Where the editor's main window shows things on the screen, for programs that
// drive the real editor and read its pixels from screenshots.

#include "x_session.h"

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <optional>

namespace kelvarin::testing {

// Places in the main window's client area, in pixels.
inline QPoint CellTopLeft(int column, int row) { return {8 + 16 * column, 96 + 16 * row}; }
inline QPoint CellCentre(int column, int row) { return CellTopLeft(column, row) + QPoint(8, 8); }
inline constexpr QPoint kChangeItButton{296 + 36, 104 + 12};
inline constexpr QPoint kLevelList{8 + 40, 32 + 8};
inline constexpr QPoint kTileInfoBox{296, 64};
inline constexpr QRgb kTileInfoBackground = 0xff000040;

// The top of the client area: found where the tile information box's dark
// blue begins, since the menu bar's height depends on the font. Nothing is
// found while the editing controls are hidden.
inline std::optional<int> FindClientTop(const QImage& screen, QPoint window)
{
    const int x = window.x() + kTileInfoBox.x() + 4;
    if (x < 0 || x >= screen.width())
        return std::nullopt;
    for (int y = std::max(window.y(), 0); y < screen.height(); ++y) {
        if (screen.pixel(x, y) == kTileInfoBackground)
            return y - kTileInfoBox.y();
    }
    return std::nullopt;
}

// File > Open... by its access keys, the path typed into the file dialog and
// the dialog accepted. Gives why it failed, or nothing.
inline std::optional<QString> OpenByFileMenu(const XSession& x, const QString& mainWindow, const QString& path)
{
    x.focus(mainWindow);
    x.key(QStringLiteral("alt+f"));
    x.key(QStringLiteral("o"));
    const auto openDialog = x.waitForWindow(QStringLiteral("Open"));
    if (!openDialog)
        return QStringLiteral("the Open dialog did not show");
    x.focus(*openDialog);
    x.type(path);
    if (!x.acceptDialog(QStringLiteral("Open")))
        return QStringLiteral("the Open dialog did not close");
    return std::nullopt;
}

} // namespace kelvarin::testing
