#pragma once

#include "core/pictures/picture_set.h"

#include <QColor>

namespace kelvarin::tools {

// The background of a tile: each set has a colour family of its own (a hue,
// or grey for COMMON), and the shade steps with the object number so that
// neighbouring numbers never look alike.
QColor TileBackground(PictureSet set, int objectNumber);

// The colour for digits on a background: black or white, whichever
// stands out more, so the number reads on every shade.
QColor InkOn(const QColor& background);

} // namespace kelvarin::tools
