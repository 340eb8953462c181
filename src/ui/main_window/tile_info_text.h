#pragma once

#include "core/level/level_grid.h"

#include <QString>

namespace kelvarin {

// The selected tile's description shown in the tile information box, e.g.
// "Current tile:     X = 12  Y = 10  Object = 255". X is the column, Y the row.
QString TileInfoText(TilePosition tile, ObjectNumber objectNumber);

} // namespace kelvarin
