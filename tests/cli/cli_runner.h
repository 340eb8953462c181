#pragma once

// Runs the built kelvarin-cli as a user would, and keeps the files it works on
// in a temporary folder.

#include "core/level/level_grid.h"
#include "support/synthetic_rom.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kelvarin::testing {

struct CliRun {
    int exitCode = -1; // -1: did not finish normally
    QString out;
    QString err;
};

struct CliOptions {
    QString workingDirectory;  // default: the test's own
    QByteArray input;          // standard input
    QString program;           // default: the built tool
};

QString CliProgram();
CliRun RunCli(const QStringList& arguments, const CliOptions& options = {});

// A temporary folder for one test's files.
class CliFolder {
public:
    CliFolder();
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Write(const QString& name, const Bytes& bytes) const;
    QString Write(const QString& name, const QByteArray& bytes) const;
    QString WriteRom(const QString& name, const LevelGrid& levels, std::uint32_t seed = 1) const;
    Bytes Read(const QString& name) const;
    bool Exists(const QString& name) const;

    // "{d}" in a text stands for the folder.
    QString Expand(QString text) const { return text.replace(QStringLiteral("{d}"), path()); }
    QStringList Expand(QStringList texts) const;

private:
    QTemporaryDir dir_;
};

// The headerless form of a headered image: the image without its 512-byte
// copier header.
Bytes Headerless(Bytes rom);

// The object numbers of one row as export writes them.
QString ExportRow(std::initializer_list<int> values);

} // namespace kelvarin::testing
