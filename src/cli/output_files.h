#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kelvarin::cli {

// Whether two paths name one existing file: the same canonical path (through
// symbolic links, "..", and so on) or the same file under another name (a
// hard link).
bool IsSameFile(const QString& a, const QString& b);

// Refuses (throws Refusal naming the output) an output file that is one of
// the inputs: a new file must never replace what it is made from.
void RefuseOutputOverInputs(const QString& output, const QStringList& inputs);

// Writes a new file atomically: the bytes go to a temporary file beside it,
// which then replaces it. On any failure the old file stays as it was.
void WriteNewFile(const QString& path, const QByteArray& bytes);

// The same for a picture, as PNG.
void WriteNewPng(const QString& path, const QImage& image);

} // namespace kelvarin::cli
