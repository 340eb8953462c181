#pragma once

// Where the editor's main window shows things on the screen, for programs that
// drive the real editor and read its pixels from screenshots.

#include "core/level/level_grid.h"
#include "support/synthetic_rom.h"
#include "support/wait_until.h"
#include "x_session.h"

#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace kelvarin::testing {

// Places in the main window's client area, in pixels.
inline QPoint CellTopLeft(int column, int row) { return {8 + 16 * column, 96 + 16 * row}; }
inline QPoint CellCentre(TilePosition tile) { return CellTopLeft(tile.column(), tile.row()) + QPoint(8, 8); }
inline constexpr QPoint kChangeItButton{296 + 36, 104 + 12};
inline constexpr QPoint kLevelList{8 + 40, 32 + 8};
inline constexpr QPoint kTileInfoBox{296, 64};
inline constexpr int kTileInfoWidth = 73;
inline constexpr QRgb kTileInfoBackground = 0xff000040;

// The top of the client area: found where the tile information box's dark
// blue begins, since the menu bar's height depends on the font. The box's
// first row is looked for across its width, since its text may cover some
// columns of it. Nothing is found while the editing controls are hidden.
inline std::optional<int> FindClientTop(const QImage& screen, QPoint window)
{
    const int left = std::max(window.x() + kTileInfoBox.x(), 0);
    const int right = std::min(window.x() + kTileInfoBox.x() + kTileInfoWidth, screen.width());
    for (int y = std::max(window.y(), 0); y < screen.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if (screen.pixel(x, y) == kTileInfoBackground)
                return y - kTileInfoBox.y();
        }
    }
    return std::nullopt;
}

// A menu item chosen by its access keys: the window given the keyboard
// focus, the menu opened with `menuKeys` (alt+f) and the item's key pressed
// once the menu shows. `item` names it in the failure ("File > Open...").
// Gives why it failed, or nothing.
inline std::optional<QString> ChooseMenuItem(const XSession& x, const QString& window, const QString& menuKeys,
                                             const QString& itemKey, const QString& item)
{
    if (!x.focus(window))
        return QStringLiteral("the window did not take the keyboard focus for %1").arg(item);
    if (!x.openMenu(menuKeys))
        return QStringLiteral("the menu did not open for %1").arg(item);
    x.key(itemKey);
    return std::nullopt;
}

// Waits for the named dialog to show and gives it the keyboard focus (with
// no window manager on the display, the focus is given by hand). Gives why
// it failed, or nothing.
inline std::optional<QString> FocusDialog(const XSession& x, const QString& name)
{
    const auto dialog = x.waitForWindow(name);
    if (!dialog)
        return QStringLiteral("the %1 dialog did not show").arg(name);
    if (!x.focus(*dialog))
        return QStringLiteral("the %1 dialog did not take the keyboard focus").arg(name);
    return std::nullopt;
}

// File > Open... by its access keys, the path typed into the file dialog and
// the dialog accepted. Gives why it failed, or nothing.
inline std::optional<QString> OpenByFileMenu(const XSession& x, const QString& mainWindow, const QString& path)
{
    if (auto failure = ChooseMenuItem(x, mainWindow, QStringLiteral("alt+f"), QStringLiteral("o"),
                                      QStringLiteral("File > Open...")))
        return failure;
    if (auto failure = FocusDialog(x, QStringLiteral("Open")))
        return failure;
    x.type(path);
    if (!x.acceptDialog(QStringLiteral("Open")))
        return QStringLiteral("the Open dialog did not close");
    return std::nullopt;
}

// Waits until the ROM image has loaded and the editing controls show; gives
// the top-left corner of the main window's client area on the screen.
inline std::optional<QPoint> WaitForClientArea(const XSession& x, const QString& mainWindow, int timeoutMs = 30000)
{
    const QPoint window = x.windowPosition(mainWindow);
    std::optional<int> clientTop;
    WaitUntil([&] { return (clientTop = FindClientTop(x.screenshot(), window)).has_value(); },
              std::chrono::milliseconds(timeoutMs));
    if (!clientTop)
        return std::nullopt;
    return QPoint(window.x(), *clientTop);
}

// Why the editing controls are missing after Open, naming the editor's
// message when one shows (a name typed into the dialog that did not arrive
// whole is "not recognized").
inline QString ControlsMissingAfterOpen(const XSession& x)
{
    const QString missing = QStringLiteral("the editing controls did not appear after Open");
    for (const QString& title : {QStringLiteral("Open cancelled"), QStringLiteral("Open failed")}) {
        if (x.hasWindow(title))
            return missing + QStringLiteral("; the editor showed \"%1\"").arg(title);
    }
    return missing;
}

// Clicks a place of the client area.
inline void ClickClient(const XSession& x, QPoint clientArea, QPoint place)
{
    x.click(clientArea.x() + place.x(), clientArea.y() + place.y());
}

// "Change it!" for the selected tile, the number typed over the offered one.
// Gives why it failed, or nothing.
inline std::optional<QString> ChangeSelectedTile(const XSession& x, QPoint clientArea, int number)
{
    ClickClient(x, clientArea, kChangeItButton);
    if (auto failure = FocusDialog(x, QStringLiteral("Change object")))
        return failure;
    x.key(QStringLiteral("ctrl+a"));
    x.type(QString::number(number));
    if (!x.acceptDialog(QStringLiteral("Change object")))
        return QStringLiteral("the Change object dialog did not close");
    return std::nullopt;
}

// The edits made: each file offset with the number typed for it.
using TypedEdits = std::map<std::size_t, std::uint8_t>;

// "Change it!" for the selected tile, that tile of that level, with a number
// other than the one in the file; records the number at the tile's offset in
// `edits`.
inline std::optional<QString> ChangeSelectedTileAt(const XSession& x, QPoint clientArea, const Bytes& original,
                                                   int level, TilePosition tile, TypedEdits& edits)
{
    const std::size_t offset = CellFileOffset(level, tile);
    const auto number = static_cast<std::uint8_t>((original[offset] + 100) % 256);
    if (auto failure = ChangeSelectedTile(x, clientArea, number))
        return failure;
    edits[offset] = number;
    return std::nullopt;
}

// What is wrong with the saved file, or nothing: only the edited bytes may
// differ from the original, each holding the number typed.
inline std::optional<QString> OnlyEditsDiffer(const Bytes& original, const Bytes& saved, const TypedEdits& edits)
{
    if (saved.size() != original.size())
        return QStringLiteral("the saved file has %1 bytes, not %2").arg(saved.size()).arg(original.size());
    std::vector<std::size_t> expected;
    for (const auto& [offset, number] : edits) {
        expected.push_back(offset);
        if (saved[offset] != number)
            return QStringLiteral("byte %1 holds %2, not the %3 typed").arg(offset).arg(saved[offset]).arg(number);
    }
    if (DifferingOffsets(original, saved) != expected)
        return QStringLiteral("bytes other than the edited ones changed");
    return std::nullopt;
}

// What is wrong with the placement stored in the editor's INI file, or
// nothing: it must hold the default placement, untouched.
inline std::optional<QString> DefaultPlacementStored(const QString& iniPath)
{
    if (!QFileInfo(iniPath).isFile())
        return iniPath + QStringLiteral(" was not written");
    QSettings stored(iniPath, QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Settings"));
    const std::pair<const char*, const char*> expected[] = {
        {"MainLeft", "1000"}, {"MainTop", "1000"}, {"MainWidth", "6500"}, {"MainHeight", "6500"}};
    for (const auto& [key, value] : expected) {
        const QString seen = stored.value(QString::fromLatin1(key)).toString();
        if (seen != QLatin1String(value))
            return QStringLiteral("%1 is \"%2\", not %3").arg(QLatin1String(key), seen, QLatin1String(value));
    }
    return std::nullopt;
}

// File > Save As..., confirming the name the dialog offers. `shown` runs
// once the dialog is there (to take a screenshot of it).
inline std::optional<QString> SaveAsOfferedName(const XSession& x, const QString& mainWindow,
                                                const std::function<void()>& shown = {})
{
    if (auto failure = ChooseMenuItem(x, mainWindow, QStringLiteral("alt+f"), QStringLiteral("a"),
                                      QStringLiteral("File > Save As...")))
        return failure;
    if (auto failure = FocusDialog(x, QStringLiteral("Save As")))
        return failure;
    if (shown)
        shown();
    if (!x.acceptDialog(QStringLiteral("Save As")))
        return QStringLiteral("the Save As dialog did not close");
    return std::nullopt;
}

// File > Exit, by its access keys; the caller waits for the program to end.
// Gives why it could not be chosen, or nothing.
inline std::optional<QString> ExitByFileMenu(const XSession& x, const QString& mainWindow)
{
    return ChooseMenuItem(x, mainWindow, QStringLiteral("alt+f"), QStringLiteral("x"), QStringLiteral("File > Exit"));
}

} // namespace kelvarin::testing
