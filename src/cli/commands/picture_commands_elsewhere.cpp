// render and tiled export in kelvarin-cli itself: both hand over to the
// picture program, which draws (see picture_program.h).

#include "cli/commands/commands.h"
#include "cli/picture_program.h"

namespace kelvarin::cli {

int RunRender(const QStringList&, CommandIo& io) { RunPictureProgram(io); }

int RunTiledExport(const QStringList&, CommandIo& io) { RunPictureProgram(io); }

} // namespace kelvarin::cli
