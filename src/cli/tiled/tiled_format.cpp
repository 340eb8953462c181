/*
 * Builds map file names, with the level padded to two digits, and takes tileset names from
 * picture-set prefixes.
 */
#include "cli/tiled/tiled_format.h"

#include "core/pictures/picture_set.h"

namespace kelvarin::cli::tiled {

QString MapFileName(int level) { return QStringLiteral("level-%1.tmj").arg(level, 2, 10, QLatin1Char('0')); }

QString TilesetName(PictureSet set) { return QString::fromLatin1(PictureSetPrefix(set)); }

} // namespace kelvarin::cli::tiled
