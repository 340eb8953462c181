// Stands in for the system-information tool that the About box starts: writes
// "started" into the file its one argument names, so that a test can see it
// was started, and by which command.

#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ofstream marker(argv[1]);
    marker << "started\n";
    return marker ? 0 : 1;
}
