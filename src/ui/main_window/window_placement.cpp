/*
 * Moves the main window's placement between the window and a QSettings store, with a
 * PlacementKeeper in between. RestorePlacement reads four texts in twips and hands each value to
 * the keeper, which applies it to the window. SavePlacement finds the same keeper again through
 * the window and asks it what to write, so unchanged measures keep their restored values. The
 * one-argument overloads open the per-user store for the length of one call.
 */
#include "ui/main_window/window_placement.h"

#include "ui/main_window/placement_keeper.h"
#include "core/formats/placement_text.h"
#include "core/units/twips.h"
#include "ui/toolkit/open_windows.h"

#include <kelvarin/version.h>

#include <QPointer>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace kelvarin {
namespace {

const QString kApplicationName = QString::fromLatin1(kProgramTitle);
const QString kGroup = QStringLiteral("Settings");
const QString kLeftKey = QStringLiteral("MainLeft");
const QString kTopKey = QStringLiteral("MainTop");
const QString kWidthKey = QStringLiteral("MainWidth");
const QString kHeightKey = QStringLiteral("MainHeight");
constexpr float kDefaultLeft = 1000;
constexpr float kDefaultTop = 1000;
constexpr float kDefaultWidth = 6500;
constexpr float kDefaultHeight = 6500;

// Keeps the store inside the "Settings" group for one scope.
class SettingsGroup {
public:
    explicit SettingsGroup(QSettings& store) : store_(store) { store_.beginGroup(kGroup); }
    // Ends the group even when a read or write throws, so the caller's store comes back at the
    // group level it had before.
    ~SettingsGroup() { store_.endGroup(); }
    SettingsGroup(const SettingsGroup&) = delete;
    SettingsGroup& operator=(const SettingsGroup&) = delete;

private:
    QSettings& store_;
};

float ReadValue(const QSettings& store, const QString& key, float fallback)
{
    // A missing key gives an invalid QVariant, which takes the fallback without going through the
    // text parser.
    const QVariant stored = store.value(key);
    if (!stored.isValid())
        return fallback;
    // Anything that is not a single text (an INI list such as "1, 2") reads as
    // the empty text, which is not a number.
    return ReadPlacementValue(stored.toString().toStdString(), fallback);
}

void WriteValue(QSettings& store, const QString& key, float twips)
{
    store.setValue(key, QString::fromStdString(PlacementValueText(twips)));
}

// Used when the window has no keeper to ask. Converts the outer frame's pixels to twips, e.g. a
// frame 100 pixels wide gives 1500 at 15 twips per pixel.
TwipsPlacement PresentPlacement(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return {TwipsFromPixels(frame.x()), TwipsFromPixels(frame.y()), TwipsFromPixels(frame.width()),
            TwipsFromPixels(frame.height())};
}

} // namespace

std::unique_ptr<QSettings> OpenPlacementStore()
{
    // An INI file on every platform, so its place is the same kind of thing
    // everywhere. The application name doubles as the folder (organisation).
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kApplicationName,
                                       kApplicationName);
}

void RestorePlacement(QWidget& window, QSettings& store)
{
    toolkit::TrackOpenWindows();
    PlacementKeeper& keeper = PlacementKeeper::For(window);
    const SettingsGroup group(store);
    keeper.PlaceLeft(ReadValue(store, kLeftKey, kDefaultLeft));
    keeper.PlaceTop(ReadValue(store, kTopKey, kDefaultTop));
    keeper.PlaceWidth(ReadValue(store, kWidthKey, kDefaultWidth));
    keeper.PlaceHeight(ReadValue(store, kHeightKey, kDefaultHeight));
}

void RestorePlacement(QWidget& window)
{
    // The temporary unique_ptr keeps the store alive until the inner call returns.
    RestorePlacement(window, *OpenPlacementStore());
}

void SavePlacement(QWidget& window, QSettings& store)
{
    toolkit::CloseOtherWindows(window);
    if (window.isMinimized())
        return;

    const PlacementKeeper* keeper = PlacementKeeper::Find(window);
    const TwipsPlacement placement = keeper != nullptr ? keeper->PlacementToSave() : PresentPlacement(window);
    {
        // The enclosing block ends the group before the store is written out below.
        const SettingsGroup group(store);
        WriteValue(store, kLeftKey, placement.left);
        WriteValue(store, kTopKey, placement.top);
        WriteValue(store, kWidthKey, placement.width);
        WriteValue(store, kHeightKey, placement.height);
    }
    store.sync();
}

void SavePlacement(QWidget& window)
{
    SavePlacement(window, *OpenPlacementStore());
}

} // namespace kelvarin
