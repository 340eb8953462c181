// Runs a command on a private display of its own, the one the benchmark
// programs use (tests/support/private_display.h), and ends the display once
// the command has ended. For the benchmark scripts (bench/startup.sh).
//
// Usage: bench_on_private_display PLATFORM COMMAND [ARGUMENT...]
// PLATFORM is xcb (Xvfb) or wayland (headless weston). Exits with the
// command's status, 128 + the signal that ended it, or 2 when the display
// cannot be started.

#include "support/private_display.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s xcb|wayland COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    try {
        const kelvarin::testing::PrivateDisplay display(argv[1]);
        display.UseInThisProcess();
        const pid_t command = ::fork();
        if (command == 0) {
            ::execvp(argv[2], argv + 2);
            std::perror(argv[2]);
            ::_exit(127);
        }
        if (command < 0) {
            std::perror("fork");
            return 2;
        }
        // An interrupt from the terminal is the command's to act on; the
        // display ends after it.
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGQUIT, SIG_IGN);
        int status = 0;
        while (::waitpid(command, &status, 0) < 0) {
            if (errno != EINTR) {
                std::perror("waitpid");
                return 2;
            }
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } catch (const kelvarin::testing::DisplayNotStarted& failure) {
        std::fprintf(stderr, "%s: the %s display could not be started: %s\n", argv[0], argv[1], failure.what());
        return 2;
    }
}
