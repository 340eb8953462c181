#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvarin::testing {
namespace {

std::optional<QByteArray> Variable(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void Restore(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

bool WriteProgram(const QString& path, bool executable)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0 && file.setPermissions(permissions);
}

ScopedSearchEnvironment::ScopedSearchEnvironment(const QString& searchPath, const std::optional<QString>& desktop)
    : path_(Variable("PATH")), desktop_(Variable("XDG_CURRENT_DESKTOP"))
{
    qputenv("PATH", QFile::encodeName(searchPath));
    if (desktop)
        qputenv("XDG_CURRENT_DESKTOP", desktop->toUtf8());
    else
        qunsetenv("XDG_CURRENT_DESKTOP");
}

ScopedSearchEnvironment::~ScopedSearchEnvironment()
{
    Restore("PATH", path_);
    Restore("XDG_CURRENT_DESKTOP", desktop_);
}

} // namespace kelvarin::testing
