#include "cli/picture_dir.h"

#include "cli/command_parser.h"
#include "cli/file_arguments.h"
#include "cli/messages.h"
#include "cli/program_handover.h"
#include "cli/qt_text.h"
#include "core/pictures/tile_picture_path.h"
#include "qt_common/file_names.h"
#include "qt_common/file_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvarin::cli {
namespace {

// The folder of the kelvarin-cli that the user started: the folder it gave
// when it handed the command over, else the running program's own folder.
QString ToolDir()
{
    const std::string given = HandedOverFrom();
    if (!given.empty())
        return qt_common::DecodeName(QByteArray::fromStdString(given));
    return QCoreApplication::applicationDirPath();
}

// Whether a folder holds the tile pictures, judged by the first of them: a
// build's program folder, which holds none, must not hide the working
// directory.
bool HoldsTilePictures(const QString& dir)
{
    return QFileInfo(dir + QLatin1Char('/') + QString::fromStdString(AllTilePictureFiles().front().fileName))
        .isFile();
}

} // namespace

QString InstalledPictureDir(const QString& applicationDir)
{
    return QDir::cleanPath(applicationDir + QStringLiteral("/" KELVARIN_PICTURES_FROM_PROGRAM));
}

QString DefaultPictureDir()
{
    const QString installed = InstalledPictureDir(ToolDir());
    if (HoldsTilePictures(installed))
        return QDir::toNativeSeparators(installed);
    return QDir::toNativeSeparators(QDir::currentPath());
}

void AddPicturesOption(CommandParser& parser)
{
    parser.AddOption({{"pictures"},
                      "The directory of the tile pictures (COMMON3.bmp, A0.bmp, ...). Default: "
                      "the installed picture directory (share/kelvarin/pictures beside the "
                      "program's bin folder; on Windows, the program's own folder) when it holds "
                      "the pictures, else the working directory.",
                      "DIR",
                      {}});
}

PictureDirectory ChosenPictureDir(const CommandParser& parser)
{
    const std::string given = parser.Value("pictures");
    QString pictureDir = qt_common::FromFilesystemPath(ArgumentPath(given));
    if (pictureDir.isEmpty())
        pictureDir = DefaultPictureDir();
    else if (!QFileInfo(pictureDir).isDir())
        throw Refusal(given, Message(MessageId::PictureDirNotFound));
    // Spelt as the system spells it, as the editor spells its own: the
    // picture names are joined to it with the system's separator, and the
    // messages then show one spelling.
    return qt_common::ToPictureDirectory(QDir::toNativeSeparators(pictureDir));
}

} // namespace kelvarin::cli
