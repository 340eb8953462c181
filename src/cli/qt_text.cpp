/*
 * Converts file names between the command line's strings and Qt's, with UTF-8 on Windows and
 * qt_common's DecodeName and EncodeName elsewhere.
 */
#include "cli/qt_text.h"

#include "qt_common/file_names.h"

namespace kelvarin::cli {

QString QtFileName(const std::string& argument)
{
#ifdef _WIN32
    return QtText(argument);
#else
    return qt_common::DecodeName(QByteArray::fromStdString(argument));
#endif
}

std::string FileArgument(const QString& name)
{
#ifdef _WIN32
    return StdText(name);
#else
    return qt_common::EncodeName(name).toStdString();
#endif
}

} // namespace kelvarin::cli
