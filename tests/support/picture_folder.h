#pragma once

// Picture folders for tests: every tile picture the program can ask for,
// painted by the test, or each a solid colour of its own, so a grab of the
// map tells which picture each cell shows.

#include "core/pictures/tile_picture_path.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelvarin::testing {

// The 195 tile picture file names, e.g. "COMMON3.bmp" and "BOSS71.bmp".
QStringList AllTilePictureNames();

// Writes every tile picture into the folder as a BMP file, each as `paint`
// draws it. Throws std::runtime_error when a file cannot be written.
void WriteTilePictures(const QString& folder, const std::function<QImage(const TilePictureFile&)>& paint);

// The colour of a picture written by WriteSolidPictures; never the colour of
// a window background.
QColor SolidPictureColour(const QString& fileName);

// Writes all tile pictures into the folder as 16 × 16 24-bit BMP files.
void WriteSolidPictures(const QString& folder);

// Writes all tile pictures into the folder, each pixel telling which file
// (its set, plus `tint`, in red, its object number in green) and which pixel
// of it it is (in blue). Two have other sizes: "COMMON5.bmp" is 24 × 20,
// larger than a cell, and "A1.bmp" 8 × 8, smaller; the rest are 16 × 16.
void WriteTellingPictures(const QString& folder, int tint = 0);

// A picture whose top-left 8 × 8 block is one colour and the rest another, so
// that a cell or a loaded copy shows which corner it kept.
QImage TwoColourPicture(QSize size, QColor topLeft, QColor rest);

} // namespace kelvarin::testing
