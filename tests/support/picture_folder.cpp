#include "support/picture_folder.h"

#include "core/pictures/picture_set.h"

#include <QDir>
#include <QImage>

#include <stdexcept>

namespace kelvarin::testing {

QStringList AllTilePictureNames()
{
    QStringList names;
    for (int set = 0; set < kPictureSetCount; ++set) {
        const auto pictureSet = static_cast<PictureSet>(set);
        const std::string_view prefix = PictureSetPrefix(pictureSet);
        for (int number = 0; number <= 255; ++number) {
            if (PictureSetHasPicture(pictureSet, static_cast<std::uint8_t>(number)))
                names << QString::fromLatin1(prefix.data(), qsizetype(prefix.size())) + QString::number(number) +
                             QStringLiteral(".bmp");
        }
    }
    return names;
}

QColor SolidPictureColour(const QString& fileName)
{
    const qsizetype i = AllTilePictureNames().indexOf(fileName);
    if (i < 0)
        throw std::invalid_argument("not a tile picture name");
    // The red channel alone tells the 195 pictures apart (40 to 234), and
    // stays below the light grey of a window's face.
    const int n = int(i);
    return QColor(40 + n, (n * 67) % 200, 255 - n);
}

void WriteSolidPictures(const QString& folder)
{
    for (const QString& name : AllTilePictureNames()) {
        QImage picture(16, 16, QImage::Format_RGB888);
        picture.fill(SolidPictureColour(name));
        if (!picture.save(QDir(folder).filePath(name), "BMP"))
            throw std::runtime_error("cannot write a test picture");
    }
}

} // namespace kelvarin::testing
