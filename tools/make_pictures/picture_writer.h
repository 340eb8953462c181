#pragma once

#include <QImage>
#include <QString>

namespace kelvarin::tools {

// Saves an image as an uncompressed 24-bit Windows bitmap marked 96 dots
// per inch. Throws std::runtime_error when the file cannot be written, or
// when the editor's picture loader cannot read it back.
void SaveBitmap(const QImage& image, const QString& path);

// Writes every tile picture and "logo.bmp" into the directory, creating it
// when it does not exist. Other files there are left alone. Throws
// std::runtime_error on the first file that cannot be written.
void WriteAllPictures(const QString& directory);

} // namespace kelvarin::tools
