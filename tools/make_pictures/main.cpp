// Writes the editor's tile pictures and its logo into a picture directory:
//   kelvarin_make_pictures <directory>
//   kelvarin_make_pictures --icons <icon theme directory>
//   kelvarin_make_pictures --windows-icon <file.ico>
// The build runs it to lay the pictures beside the program, the application
// icons for the desktop, and the icon of the Windows programs.

#include "icon_writer.h"
#include "picture_writer.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    const QString option = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool icons = option == QLatin1String("--icons");
    const bool windowsIcon = option == QLatin1String("--windows-icon");
    if (argc != 2 && !icons && !windowsIcon) {
        std::fputs("usage: kelvarin_make_pictures <directory>\n"
                   "       kelvarin_make_pictures --icons <icon theme directory>\n"
                   "       kelvarin_make_pictures --windows-icon <file.ico>\n", stderr);
        return 2;
    }
    try {
        if (icons)
            kelvarin::tools::WriteAppIcons(QString::fromLocal8Bit(argv[2]));
        else if (windowsIcon)
            kelvarin::tools::WriteWindowsIcon(QString::fromLocal8Bit(argv[2]));
        else
            kelvarin::tools::WriteAllPictures(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarin_make_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
