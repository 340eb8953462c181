/*
 * Writes the program's tile pictures as BMP files, painted by a callback that gets each file's
 * entry. The solid colours are derived from a name's place in the program's own list, so writing a
 * picture and later predicting its colour agree without a stored table.
 */
#include "support/picture_folder.h"

#include <QDir>
#include <QPainter>

#include <stdexcept>

namespace kelvarin::testing {

QStringList AllTilePictureNames()
{
    QStringList names;
    for (const TilePictureFile& file : AllTilePictureFiles())
        names << QString::fromStdString(file.fileName);
    return names;
}

void WriteTilePictures(const QString& folder, const std::function<QImage(const TilePictureFile&)>& paint)
{
    for (const TilePictureFile& file : AllTilePictureFiles()) {
        // Saving does not create the folder, so it must exist already.
        if (!paint(file).save(QDir(folder).filePath(QString::fromStdString(file.fileName)), "BMP"))
            throw std::runtime_error("cannot write a test picture");
    }
}

QColor SolidPictureColour(const QString& fileName)
{
    const qsizetype i = AllTilePictureNames().indexOf(fileName);
    if (i < 0)
        throw std::invalid_argument("not a tile picture name");
    // The red channel alone tells the 195 pictures apart (40 to 234), and
    // stays below the light grey of a window's face.
    const int n = int(i);
    // The picture at place 10 gets (50, 70, 245), as 670 mod 200 is 70. With n up to 194, each
    // channel stays within 0 to 255.
    return QColor(40 + n, (n * 67) % 200, 255 - n);
}

void WriteSolidPictures(const QString& folder)
{
    WriteTilePictures(folder, [](const TilePictureFile& file) {
        QImage picture(16, 16, QImage::Format_RGB888);
        picture.fill(SolidPictureColour(QString::fromStdString(file.fileName)));
        return picture;
    });
}

void WriteTellingPictures(const QString& folder, int tint)
{
    WriteTilePictures(folder, [tint](const TilePictureFile& file) {
        QSize size(16, 16);
        if (file.fileName == "COMMON5.bmp")
            size = QSize(24, 20);
        if (file.fileName == "A1.bmp")
            size = QSize(8, 8);
        QImage picture(size, QImage::Format_RGB32);
        // Blue is unique within 16 × 16: pixel (3, 5) gives 53. In the 24 × 20 picture it repeats,
        // as (16, 0) gives 256, which is cut to 0 like (0, 0).
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb(int(file.set) * 28 + tint, file.objectNumber, (x * 16 + y) & 0xFF));
        return picture;
    });
}

QImage TwoColourPicture(QSize size, QColor topLeft, QColor rest)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(rest);
    // The temporary painter is gone at the end of this statement, so painting has finished before
    // the picture is returned.
    QPainter(&picture).fillRect(0, 0, 8, 8, topLeft);
    return picture;
}

} // namespace kelvarin::testing
