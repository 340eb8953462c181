#pragma once

#include "core/level/level_grid.h"
#include "cli/messages.h"
#include "core/pictures/picture_directory.h"
#include "core/pictures/picture_set.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

#include <filesystem>
#include <vector>

namespace kelvarin::cli {

inline constexpr int kLevelPixelWidth = kColumnCount * kTilePixels; // 208
inline constexpr int kLevelPixelHeight = kRowCount * kTilePixels;   // 176
inline constexpr int kLargestScale = 32;

// Draws one level as the editor's map shows it: each cell takes the picture
// that the editor's picture rule names in pictureDir, loaded by the editor's
// own picture loader, drawn from the cell's top-left corner and cut to the
// 16 × 16 cell; a cell with no picture stays transparent. The whole is then
// enlarged `scale` times, each pixel becoming a scale × scale square. Throws
// Refusal naming a picture file that the editor would refuse: missing, or not
// a readable BMP picture whatever its name says.
QImage RenderLevel(const LevelGrid& grid, int level, const PictureDirectory& pictureDir, int scale);

// A tile picture as the editor loads it, in ARGB32. Throws Refusal naming a
// file the editor would refuse: missing, or not a readable BMP picture.
QImage LoadTilePicture(const std::filesystem::path& path);

// Copies a picture into the 16 × 16 cell whose top-left corner is `cell`,
// from the picture's top-left corner, cut to the cell; the rest of the cell
// keeps what it had.
void CopyIntoCell(QImage& canvas, const QImage& picture, QPoint cell);

// The picture files of `needed` that are not there. When there are several,
// throws Refusal naming the directory with how many and the first few, the
// text made by `message` from the count and the names; a single missing
// picture is left to the loader, which names it with its path.
void RefuseMissingPictures(const std::vector<std::filesystem::path>& needed, const PictureDirectory& pictureDir,
                           MessageId message);

// A picture as PNG bytes.
QByteArray PngBytes(const QImage& image);

} // namespace kelvarin::cli
