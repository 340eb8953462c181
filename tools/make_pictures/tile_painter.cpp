/*
 * Paints a bevelled tile face pixel by pixel and, for a whole tile picture, draws the object
 * number centred over it.
 */
#include "tile_painter.h"

#include "qt_common/pixel_font.h"
#include "set_colours.h"

namespace kelvarin::tools {

using qt_common::DrawNumber;
using qt_common::kDigitHeight;
using qt_common::NumberWidth;

void PaintTileFace(QImage& image, QRect square, const QColor& background)
{
    const QColor light = background.lighter(125);
    const QColor dark = background.darker(150);
    // QRect's right() and bottom() lie inside the square (left 0, width 16 gives 15), hence the
    // inclusive bounds.
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            QColor colour = background;
            // Tested before the light edges, so the top-right and bottom-left corners come out
            // dark.
            if (x == square.right() || y == square.bottom())
                colour = dark;
            else if (x == square.left() || y == square.top())
                colour = light;
            image.setPixelColor(x, y, colour);
        }
    }
}

QImage PaintTile(PictureSet set, int objectNumber)
{
    // Starts with uninitialised pixels; the face must cover them all before the digits go on top.
    QImage tile(kTilePixels, kTilePixels, QImage::Format_RGB888);
    const QColor background = TileBackground(set, objectNumber);
    PaintTileFace(tile, tile.rect(), background);
    const QPoint topLeft((kTilePixels - NumberWidth(objectNumber)) / 2, (kTilePixels - kDigitHeight) / 2);
    DrawNumber(tile, objectNumber, topLeft, InkOn(background));
    return tile;
}

} // namespace kelvarin::tools
