#pragma once

// Picture folders for tests: every tile picture the program can ask for,
// each a solid colour of its own, so a grab of the map tells which picture
// each cell shows.

#include <QColor>
#include <QString>
#include <QStringList>

namespace kelvarin::testing {

// The 195 tile picture file names, e.g. "COMMON3.bmp" and "BOSS71.bmp".
QStringList AllTilePictureNames();

// The colour of a picture written by WriteSolidPictures; never the colour of
// a window background.
QColor SolidPictureColour(const QString& fileName);

// Writes all tile pictures into the folder as 16 × 16 24-bit BMP files.
void WriteSolidPictures(const QString& folder);

} // namespace kelvarin::testing
