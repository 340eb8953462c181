#include "cli/qt_text.h"

#include "qt_common/file_names.h"

#include <vector>

namespace kelvarin::cli {

QString QtMessage(MessageId id, const QStringList& args)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(args.size()));
    for (const QString& arg : args)
        texts.push_back(StdText(arg));
    return QtText(Message(id, texts));
}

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
