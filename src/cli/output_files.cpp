#include "cli/output_files.h"

#include "cli/command_io.h"
#include "cli/input_files.h"
#include "cli/messages.h"
#include "qt_common/file_paths.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace kelvarin::cli {
namespace {

QSaveFile& OpenSaveFile(QSaveFile& file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw Refusal(file.fileName(), Message(MessageId::CannotWrite, {file.errorString()}));
    return file;
}

void Commit(QSaveFile& file)
{
    if (!file.commit())
        throw Refusal(file.fileName(), Message(MessageId::CannotWrite, {file.errorString()}));
}

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (!infoA.exists() || !infoB.exists())
        return false;
    if (infoA.canonicalFilePath() == infoB.canonicalFilePath())
        return true;
    std::error_code error;
    return std::filesystem::equivalent(qt_common::ToFilesystemPath(a), qt_common::ToFilesystemPath(b), error)
           && !error;
}

void RefuseOutputOverInputs(const QString& output, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        if (IsSameFile(output, input))
            throw Refusal(output, Message(MessageId::OutputIsAnInput, {input}));
    }
}

void WriteNewFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    OpenSaveFile(file);
    if (file.write(bytes) != bytes.size())
        throw Refusal(path, Message(MessageId::CannotWrite, {file.errorString()}));
    Commit(file);
}

void WriteNewPng(const QString& path, const QImage& image)
{
    QSaveFile file(path);
    OpenSaveFile(file);
    QImageWriter writer(&file, "png");
    if (!writer.write(image))
        throw Refusal(path, Message(MessageId::CannotWrite, {writer.errorString()}));
    Commit(file);
}

} // namespace kelvarin::cli
