// Writes the editor's tile pictures and its logo into a picture directory:
//   kelvarin_make_pictures <directory>
//   kelvarin_make_pictures --icons <icon theme directory>
// The build runs it to lay the pictures beside the program, and the
// application icons for the desktop.

#include "icon_writer.h"
#include "picture_writer.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    const bool icons = argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--icons");
    if (argc != 2 && !icons) {
        std::fputs("usage: kelvarin_make_pictures <directory>\n"
                   "       kelvarin_make_pictures --icons <icon theme directory>\n", stderr);
        return 2;
    }
    try {
        if (icons)
            kelvarin::tools::WriteAppIcons(QString::fromLocal8Bit(argv[2]));
        else
            kelvarin::tools::WriteAllPictures(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarin_make_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
