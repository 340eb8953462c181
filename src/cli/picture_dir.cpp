#include "cli/picture_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvarin::cli {

QString InstalledPictureDir(const QString& applicationDir)
{
    return QDir::cleanPath(applicationDir + QStringLiteral("/../share/kelvarin/pictures"));
}

QString DefaultPictureDir()
{
    const QString installed = InstalledPictureDir(QCoreApplication::applicationDirPath());
    if (QFileInfo(installed).isDir())
        return QDir::toNativeSeparators(installed);
    return QDir::toNativeSeparators(QDir::currentPath());
}

} // namespace kelvarin::cli
