#include "icon_writer.h"

#include "logo_painter.h"

#include <QDir>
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

} // namespace

void WriteAppIcons(const QString& themeRoot)
{
    const QImage logo = PaintLogo();
    for (int size : {16, 32, 48, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(themeRoot).arg(size);
        if (!QDir().mkpath(dir))
            throw std::runtime_error("cannot create " + dir.toStdString());
        const QString path = dir + QStringLiteral("/org.kelvarin.Kelvarin.png");
        if (!IconOfSize(logo, size).save(path, "PNG"))
            throw std::runtime_error("cannot write " + path.toStdString());
    }
}

} // namespace kelvarin::tools
