#pragma once

#include "cli/command_io.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kelvarin::cli {

// Whether two paths name one existing file: the same file under any name
// (through symbolic links, "..", or a hard link).
bool IsSameFile(const QString& a, const QString& b);

// Refuses (throws Refusal naming the output) an output file that is one of
// the inputs: a new file must never replace what it is made from. "-" is
// never the same as a file.
void RefuseOutputOverInputs(const QString& output, const QStringList& inputs);

// Writes a new file atomically: the bytes go to a temporary file beside it,
// which then replaces it. On any failure the old file stays as it was. "-"
// writes the bytes to the standard output.
void WriteNewFile(const QString& path, const QByteArray& bytes, CommandIo& io);

// A picture as PNG bytes.
QByteArray PngBytes(const QImage& image);

} // namespace kelvarin::cli
