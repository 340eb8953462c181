/*
 * Runs the command-line tool as a child process and gives tests a temporary folder for its files.
 * RunCli feeds the input, waits for the end and returns exit code and both outputs; an exit code
 * of -1 means the tool did not start, hung or crashed, with the reason in err. The folder's
 * methods turn plain names into paths inside it, and the text versions of Write and WriteRom go
 * through the byte version.
 */
#include "cli_runner.h"

#include "qt_common/file_paths.h"

#include <QFileInfo>
#include <QProcess>

namespace kelvarin::testing {

QString CliProgram() { return QStringLiteral(KELVARIN_CLI_PATH); }

CliRun RunCli(const QStringList& arguments, const CliOptions& options)
{
    CliRun run;
    // A tool that the system could not start is started once more: under
    // Wine, a start can fail now and then on a busy machine. A tool that
    // started and failed is never run again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess process;
        if (!options.workingDirectory.isEmpty())
            process.setWorkingDirectory(options.workingDirectory);
        process.start(options.program.isEmpty() ? CliProgram() : options.program, arguments);
        if (!process.waitForStarted(30000)) {
            run.err = QStringLiteral("the tool did not start: ") + process.errorString();
            continue;
        }
        // Closing the channel after the input gives the tool an end of file; without it, a tool
        // reading standard input to the end would wait until the timeout.
        process.write(options.input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000)) {
            // The second wait lets the killed process end before the QProcess object is destroyed.
            process.kill();
            process.waitForFinished();
            run.err = QStringLiteral("the tool did not end within 120 s");
            return run;
        }
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        if (process.exitStatus() == QProcess::NormalExit)
            run.exitCode = process.exitCode();
        else
            run.err += QStringLiteral("the tool crashed: ") + process.errorString();
        return run;
    }
    return run;
}

CliFolder::CliFolder() = default;

QString CliFolder::Write(const QString& name, const Bytes& bytes) const
{
    WriteFileBytes(qt_common::ToFilesystemPath(Path(name)), bytes);
    return Path(name);
}

QString CliFolder::Write(const QString& name, const QByteArray& bytes) const
{
    return Write(name, Bytes(bytes.begin(), bytes.end()));
}

QString CliFolder::WriteRom(const QString& name, const LevelGrid& levels, std::uint32_t seed) const
{
    return Write(name, MakeSyntheticRom(levels, seed));
}

Bytes CliFolder::Read(const QString& name) const
{
    return ReadFileBytes(qt_common::ToFilesystemPath(Path(name)));
}

bool CliFolder::Exists(const QString& name) const { return QFileInfo::exists(Path(name)); }

QStringList CliFolder::Expand(QStringList texts) const
{
    for (QString& text : texts)
        text = Expand(text);
    return texts;
}

// Works on its own copy, so the caller's image keeps its header. The image must hold at least 512
// bytes.
Bytes Headerless(Bytes rom)
{
    rom.erase(rom.begin(), rom.begin() + 512);
    return rom;
}

QString ExportRow(std::initializer_list<int> values)
{
    QStringList cells;
    // Right-aligned to three places: 1, 23, 456 become "  1  23 456".
    for (int value : values)
        cells << QStringLiteral("%1").arg(value, 3);
    return cells.join(QLatin1Char(' '));
}

} // namespace kelvarin::testing
