#include "icon_writer.h"

#include "logo_painter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <stdexcept>

namespace kelvarin::tools {
namespace {

// Small sizes are smoothed down from the logo; the large one keeps its crisp
// pixels by a whole-number enlargement, centred on a transparent square.
QImage IconOfSize(const QImage& logo, int size)
{
    if (size <= logo.width())
        return logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int factor = size / logo.width();
    const QImage large = logo.scaled(logo.width() * factor, logo.height() * factor);
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.drawImage((size - large.width()) / 2, (size - large.height()) / 2, large);
    return icon;
}

constexpr int kIconSizes[] = {16, 32, 48, 256};

// One image of a Windows icon file, as every Windows reads it: a 32-bit DIB
// (a BITMAPINFOHEADER with twice the height, bottom-up BGRA rows, then the
// 1-bit mask that marks the transparent pixels) for the small sizes, and a
// PNG for 256, as Windows stores that size.
QByteArray IconImageBytes(const QImage& icon)
{
    QByteArray bytes;
    if (icon.width() >= 256) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!icon.save(&buffer, "PNG"))
            throw std::runtime_error("cannot encode the icon as PNG");
        return bytes;
    }
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    const int maskStride = (width + 31) / 32 * 4;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(32) << quint32(0)
        << quint32(width * height * 4 + maskStride * height) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel)) << quint8(qAlpha(pixel));
        }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(row.constData(), row.size());
    }
    return bytes;
}

} // namespace

void WriteWindowsIcon(const QString& path)
{
    const QImage logo = PaintLogo();
    QList<QByteArray> images;
    for (int size : kIconSizes)
        images << IconImageBytes(IconOfSize(logo, size));

    // The icon directory: a header, one entry per image, then the images.
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const int size = kIconSizes[i];
        out << quint8(size % 256) << quint8(size % 256) // 0 stands for 256
            << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(images[i].size()) << offset;
        offset += images[i].size();
    }
    for (const QByteArray& image : images)
        out.writeRawData(image.constData(), image.size());

    QFile ico(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("cannot create the folder of " + path.toStdString());
    if (!ico.open(QIODevice::WriteOnly) || ico.write(file) != file.size() || !ico.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WriteAppIcons(const QString& themeRoot)
{
    const QImage logo = PaintLogo();
    for (int size : kIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeRoot).arg(size);
        if (!QDir().mkpath(dir))
            throw std::runtime_error("cannot create " + dir.toStdString());
        const QString path = dir + QStringLiteral("/org.kelvarin.Kelvarin.png");
        if (!IconOfSize(logo, size).save(path, "PNG"))
            throw std::runtime_error("cannot write " + path.toStdString());
    }
}

} // namespace kelvarin::tools
