#pragma once

#include "cli/command_io.h"

#include <QStringList>

namespace kelvarin::cli {

// Each command takes its arguments (the first is the command's own name),
// writes to io and gives the exit status. A refused input or a usage error
// may also leave it as a Refusal or UsageError exception.
int RunCheck(const QStringList& arguments, CommandIo& io);
int RunExport(const QStringList& arguments, CommandIo& io);
int RunImport(const QStringList& arguments, CommandIo& io);
int RunDiff(const QStringList& arguments, CommandIo& io);
int RunRender(const QStringList& arguments, CommandIo& io);
int RunPatch(const QStringList& arguments, CommandIo& io);
int RunApply(const QStringList& arguments, CommandIo& io);
int RunHeader(const QStringList& arguments, CommandIo& io);
int RunTiled(const QStringList& arguments, CommandIo& io);
// "tiled export" and "tiled import"; the first argument is the action.
int RunTiledExport(const QStringList& arguments, CommandIo& io);
int RunTiledImport(const QStringList& arguments, CommandIo& io);

} // namespace kelvarin::cli
