#pragma once

// A level 0 whose object numbers call for known pictures, and the check, read
// from the screen's pixels, that the editor draws every cell of it with its
// picture: for the programs that drive a real editor (installed from the
// Debian package, or the Windows one under Wine).

#include "core/level/level_grid.h"

#include <QDir>
#include <QImage>
#include <QPoint>
#include <QPointF>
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
    // At a display scale (device pixels per logical pixel), each cell must
    // show its picture enlarged by that scale by nearest neighbour: every
    // pixel a copy of the picture's pixel under its centre, none blended,
    // and the cells meeting without seams. `slack` is how far, in pixels
    // either way, the client area may lie from `clientArea`; the map's
    // corner is looked for in that range in eighths of a pixel.
    QStringList wrongCells(const QImage& screen, QPointF clientArea, qreal scale = 1, qreal slack = 0) const;

private:
    std::array<QImage, 10> pictures_;
};

} // namespace kelvarin::testing
