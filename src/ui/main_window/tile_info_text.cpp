#include "ui/main_window/tile_info_text.h"

namespace kelvarin {

QString TileInfoText(int column, int row, ObjectNumber objectNumber)
{
    return QStringLiteral("Current tile:     X = %1  Y = %2  Object = %3").arg(column).arg(row).arg(objectNumber);
}

} // namespace kelvarin
