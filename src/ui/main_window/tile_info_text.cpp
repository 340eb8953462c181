/*
 * Builds the one-line tile description, giving the column as X before the row as Y.
 */
#include "ui/main_window/tile_info_text.h"

namespace kelvarin {

QString TileInfoText(TilePosition tile, ObjectNumber objectNumber)
{
    return QStringLiteral("Current tile:     X = %1  Y = %2  Object = %3")
        .arg(tile.column())
        .arg(tile.row())
        .arg(objectNumber);
}

} // namespace kelvarin
