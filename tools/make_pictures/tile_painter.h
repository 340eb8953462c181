#pragma once

#include "core/pictures/picture_set.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace kelvarin::tools {

// Fills a tile-sized square with its background and a one-pixel bevel
// (lighter top and left, darker bottom and right), so that neighbouring
// cells on the map stay apart even when they share a shade.
void PaintTileFace(QImage& image, QRect square, const QColor& background);

// The picture of one tile: its set's colour family, its object number
// written in the middle.
QImage PaintTile(PictureSet set, int objectNumber);

} // namespace kelvarin::tools
