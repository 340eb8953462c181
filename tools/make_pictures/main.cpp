// Writes the editor's tile pictures and its logo into a picture directory:
//   kelvarin_make_pictures <directory>
// The build runs it to lay the pictures beside the program.

#include "picture_writer.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: kelvarin_make_pictures <directory>\n", stderr);
        return 2;
    }
    try {
        kelvarin::tools::WriteAllPictures(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarin_make_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
