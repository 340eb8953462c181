#pragma once

#include "core/level/editor_state.h"
#include "core/pictures/picture_directory.h"

#include <QImage>
#include <QString>

namespace kelvarin::cli {

inline constexpr int kCellPixels = 16;
inline constexpr int kLevelPixelWidth = kColumnCount * kCellPixels; // 208
inline constexpr int kLevelPixelHeight = kRowCount * kCellPixels;   // 176
inline constexpr int kLargestScale = 32;

// Draws one level as the editor's map shows it: each cell takes the picture
// that the editor's picture rule names in pictureDir, loaded by the editor's
// own picture loader, drawn from the cell's top-left corner and cut to the
// 16 × 16 cell; a cell with no picture stays transparent. The whole is then
// enlarged `scale` times, each pixel becoming a scale × scale square. Throws
// Refusal naming a picture file that the editor would refuse: missing, or not
// a readable BMP picture whatever its name says.
QImage RenderLevel(const LevelGrid& grid, int level, const PictureDirectory& pictureDir, int scale);

} // namespace kelvarin::cli
