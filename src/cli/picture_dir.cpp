#include "cli/picture_dir.h"

#include "cli/command_parser.h"
#include "cli/messages.h"
#include "cli/picture_program.h"
#include "qt_common/file_paths.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin::cli {

QString InstalledPictureDir(const QString& applicationDir)
{
    return QDir::cleanPath(applicationDir + QStringLiteral("/../share/kelvarin/pictures"));
}

QString DefaultPictureDir()
{
    const QString installed = InstalledPictureDir(ToolDir());
    if (QFileInfo(installed).isDir())
        return QDir::toNativeSeparators(installed);
    return QDir::toNativeSeparators(QDir::currentPath());
}

void AddPicturesOption(CommandParser& parser)
{
    parser.AddOption({QStringLiteral("pictures"),
                      QStringLiteral("The directory of the tile pictures (COMMON3.bmp, A0.bmp, ...). Default: "
                                     "the installed picture directory (share/kelvarin/pictures beside the "
                                     "program's bin folder) when it exists, else the working directory."),
                      QStringLiteral("DIR")});
}

PictureDirectory ChosenPictureDir(const CommandParser& parser)
{
    QString pictureDir = parser.Value(QStringLiteral("pictures"));
    if (pictureDir.isEmpty())
        pictureDir = DefaultPictureDir();
    else if (!QFileInfo(pictureDir).isDir())
        throw Refusal(pictureDir, Message(MessageId::PictureDirNotFound));
    // Spelt as the system spells it, as the editor spells its own: the
    // picture names are joined to it with the system's separator, and the
    // messages then show one spelling.
    return qt_common::ToPictureDirectory(QDir::toNativeSeparators(pictureDir));
}

} // namespace kelvarin::cli
