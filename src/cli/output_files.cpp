#include "cli/output_files.h"

#include "qt_common/file_names.h"
#include "qt_common/file_paths.h"
#include "cli/input_files.h"
#include "cli/messages.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kelvarin::cli {
namespace {

namespace fs = std::filesystem;

Refusal WriteRefusal(const QString& path, const std::error_code& code)
{
    return Refusal(path, Message(MessageId::CannotWrite, {SystemReason(std::system_error(code))}));
}

std::error_code LastError() { return {errno, std::generic_category()}; }

// A new file of that name, not there before; nothing when the name is taken.
std::FILE* CreateNew(const fs::path& path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    if (IsStandardStream(a) || IsStandardStream(b))
        return false;
    std::error_code error;
    return fs::equivalent(qt_common::ToFilesystemPath(a), qt_common::ToFilesystemPath(b), error) && !error;
}

void RefuseOutputOverInputs(const QString& output, const QStringList& inputs)
{
    for (const QString& input : inputs) {
        if (IsSameFile(output, input))
            throw Refusal(output, Message(MessageId::OutputIsAnInput, {qt_common::ShownName(input)}));
    }
}

void WriteNewFile(const QString& path, const QByteArray& bytes, CommandIo& io)
{
    if (IsStandardStream(path)) {
        io.out.flush();
        const QString name = Message(MessageId::StandardOutput);
        if (!io.binaryOut || io.binaryOut->write(bytes) != bytes.size())
            throw Refusal(name, Message(MessageId::CannotWrite, {Message(MessageId::WriteFailed)}));
        return;
    }

    const fs::path target = qt_common::ToFilesystemPath(path);
    std::error_code error;
    const auto status = fs::status(target, error);
    if (status.type() == fs::file_type::directory)
        throw Refusal(path, Message(MessageId::OutputIsADirectory));
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error))
        throw Refusal(path, Message(MessageId::CannotWrite, {Message(MessageId::ReasonNoFolder)}));

    // The temporary file sits beside the target, so that the rename that
    // replaces it stays on one file system.
    fs::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; !file && attempt < 100; ++attempt) {
        const QByteArray suffix = QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate()).toLatin1();
        temporary = target;
        temporary += suffix.toStdString();
        file = CreateNew(temporary);
        if (!file && errno != EEXIST)
            throw WriteRefusal(path, LastError());
    }
    if (!file)
        throw WriteRefusal(path, std::make_error_code(std::errc::file_exists));

    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file)
                         == static_cast<std::size_t>(bytes.size());
    const std::error_code writeError = LastError();
    const bool closed = std::fclose(file) == 0;
    const std::error_code closeError = LastError();
    if (!written || !closed) {
        fs::remove(temporary, error);
        throw WriteRefusal(path, !written ? writeError : closeError);
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw WriteRefusal(path, error);
    }
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw std::runtime_error("the picture cannot be encoded as PNG");
    return bytes;
}

} // namespace kelvarin::cli
