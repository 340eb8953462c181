// Fuzzes the tile picture loader on arbitrary file contents: it gives a
// picture or throws PictureLoadError naming the file, and nothing else.

#include "qt_common/picture_loading.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_picture_loader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static const QString path = QStringLiteral("fuzz-picture-%1.bmp").arg(::getpid());

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    try {
        const QImage picture = kelvarin::qt_common::LoadPicture(path);
        if (picture.isNull())
            std::abort(); // a loaded picture is never empty
    } catch (const kelvarin::qt_common::PictureLoadError& failure) {
        if (failure.path() != path)
            std::abort();
    }
    return 0;
}
