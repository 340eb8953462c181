#pragma once

#include <QString>

namespace kelvarin::cli {

// Where render looks for the tile pictures when no --pictures is given: the
// installed picture directory, <prefix>/share/kelvarin/pictures beside the
// executable's bin folder, when it exists; else the working directory, where
// the editor itself looks.
QString DefaultPictureDir();

// The installed picture directory for an executable in `applicationDir`.
QString InstalledPictureDir(const QString& applicationDir);

} // namespace kelvarin::cli
