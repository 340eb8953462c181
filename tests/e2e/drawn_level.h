#pragma once

// A level 0 whose object numbers call for known pictures, and the check, read
// from the screen's pixels, that the editor draws every cell of it with its
// picture: for the programs that drive a real editor (installed from the
// Debian package, or the Windows one under Wine).

#include "core/level/level_grid.h"

#include <QDir>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kelvarin::testing {

// Levels whose level 0 cycles through objects with pictures of set A, common
// pictures and no picture at all (a cleared cell).
LevelGrid LevelsWithKnownPictures();

// The pictures level 0's cells must show, read from the picture folder the
// editor is given. Gives why they could not be read, or nothing.
class Level0Pictures {
public:
    std::optional<QString> load(const QDir& pictureFolder);

    // The cells of the screen that do not show their picture, as "X,Y"
    // texts; `clientArea` is the main window's client area's top-left corner.
    QStringList wrongCells(const QImage& screen, QPoint clientArea) const;

private:
    std::array<QImage, 10> pictures_;
};

} // namespace kelvarin::testing
