#include "logo_painter.h"

#include "set_colours.h"
#include "tile_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace kelvarin::tools {
namespace {

void PaintTileGrid(QImage& logo)
{
    constexpr int tilesPerSide = kLogoSize / kTilePixels;
    for (int i = 0; i < kPictureSetCount; ++i) {
        const QRect square((i % tilesPerSide) * kTilePixels, (i / tilesPerSide) * kTilePixels, kTilePixels,
                           kTilePixels);
        PaintTileFace(logo, square, TileBackground(static_cast<PictureSet>(i), 1));
    }
}

// The letter as three strokes (stem, arm, leg) widened into one outline.
QPainterPath LetterK()
{
    QPainterPath centreLines;
    centreLines.moveTo(14, 8);
    centreLines.lineTo(14, 40);
    centreLines.moveTo(15, 26);
    centreLines.lineTo(34, 8);
    centreLines.moveTo(20, 21);
    centreLines.lineTo(35, 40);

    QPainterPathStroker stroker;
    stroker.setWidth(7);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(centreLines).simplified();
}

} // namespace

QImage PaintLogo()
{
    // Painted in a 32-bit format, which the painter handles best, and
    // handed back as plain 24-bit colour.
    QImage logo(kLogoSize, kLogoSize, QImage::Format_RGB32);
    PaintTileGrid(logo);
    {
        QPainter painter(&logo);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 20, 40), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        painter.drawPath(LetterK());
    }
    return logo.convertToFormat(QImage::Format_RGB888);
}

} // namespace kelvarin::tools
