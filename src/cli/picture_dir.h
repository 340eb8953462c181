#pragma once

#include "core/pictures/picture_directory.h"

#include <QString>

namespace kelvarin::cli {

class CommandParser;

// Where the commands that draw tiles look for the tile pictures when no
// --pictures is given: the installed picture directory when it holds them
// (<prefix>/share/kelvarin/pictures beside the executable's bin folder; on
// Windows the executable's own folder, as the zip lays them out); else the
// working directory, where the editor itself looks.
QString DefaultPictureDir();

// The installed picture directory for an executable in `applicationDir`, as
// the install rules lay the programs and the pictures out.
QString InstalledPictureDir(const QString& applicationDir);

// Declares --pictures DIR.
void AddPicturesOption(CommandParser& parser);

// The directory --pictures names, or the default without it; throws Refusal
// naming a given directory that does not exist.
PictureDirectory ChosenPictureDir(const CommandParser& parser);

} // namespace kelvarin::cli
