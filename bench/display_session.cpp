/*
 * Runs an X server or a Wayland compositor as a child process and points this process's
 * environment at it. The constructor picks the server by platform name, and each start routine
 * blocks until the server gives its sign of readiness: a number on a pipe for Xvfb, a socket file
 * for weston. The display variables are set after that, so Qt must read them later. The child's
 * pid and the runtime folder are the state that Stop clears, both at destruction and when a start
 * fails.
 */
#include "display_session.h"

#include "support/private_xvfb.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvarin::bench {
namespace {

// Starts the program with its output thrown away; keepOpen stays open in it.
pid_t Spawn(const std::vector<std::string>& command, int keepOpen = -1)
{
    std::vector<char*> arguments;
    for (const std::string& word : command)
        arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // The server ends with the benchmark, even one that crashes: a
        // compositor or X server left behind would go on taking the
        // machine's time from the next runs.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before the prctl call sends no signal, but the child then has a new
        // parent pid.
        if (::getppid() != parent)
            ::_exit(1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        // Clears close-on-exec in the child's copy alone, so the descriptor survives execvp.
        if (keepOpen >= 0)
            ::fcntl(keepOpen, F_SETFD, 0);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    // Only a failed fork shows here. A program that cannot be executed ends with status 127, which
    // callers notice as a closed pipe or an exited child.
    if (child < 0)
        throw DisplayNotStarted(std::string("cannot start ") + command[0] + ": " + std::strerror(errno));
    return child;
}

// A true result also reaps the child, so its pid must not be signalled or waited for afterwards.
bool Exited(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, WNOHANG) == child;
}

} // namespace

DisplaySession::DisplaySession(const std::string& platform) : platform_(platform)
{
    if (platform == "xcb")
        StartXvfb();
    else if (platform == "wayland")
        StartWeston();
    else
        throw DisplayNotStarted("unknown platform \"" + platform + "\" (xcb or wayland)");
}

DisplaySession::~DisplaySession() { Stop(); }

// Can run twice, as it resets what it releases. Failed starts call it themselves, because a
// constructor that throws gets no destructor call.
void DisplaySession::Stop()
{
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        int status = 0;
        ::waitpid(server_, &status, 0);
        server_ = -1;
    }
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
        runtimeDir_.clear();
    }
}

void DisplaySession::StartXvfb()
{
    // Xvfb picks a free display number and writes it to the pipe once it
    // takes clients.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw DisplayNotStarted(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::vector<std::string> command = {"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1280x1024x24"};
    command.insert(command.end(), std::begin(testing::kPrivateXvfbOptions), std::end(testing::kPrivateXvfbOptions));
    server_ = Spawn(command, ends[1]);
    ::close(ends[1]);
    std::string number;
    char c = 0;
    // With the parent's write end closed, a server that dies gives end of file instead of an
    // endless wait. An answer of "99\n" makes DISPLAY ":99".
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ends[0]);
    if (number.empty()) {
        Stop();
        throw DisplayNotStarted("Xvfb did not start (is it installed?)");
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}

void DisplaySession::StartWeston()
{
    char pattern[] = "/tmp/kelvarin-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        throw DisplayNotStarted(std::string("cannot make a runtime folder: ") + std::strerror(errno));
    runtimeDir_ = pattern;
    ::chmod(pattern, 0700);
    ::setenv("XDG_RUNTIME_DIR", pattern, 1);
    // A fixed name cannot clash, since the socket lies in this session's own new folder, which
    // weston inherits through XDG_RUNTIME_DIR.
    const std::string socket = "wayland-bench";
    server_ = Spawn({"weston", "--backend=headless-backend.so", "--use-pixman", "--idle-time=0",
                     "--socket=" + socket});
    // The compositor is ready once its socket is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    const std::filesystem::path socketPath = std::filesystem::path(runtimeDir_) / socket;
    while (!std::filesystem::exists(socketPath)) {
        if (Exited(server_)) {
            // Already reaped, so Stop must skip the kill and only remove the folder.
            server_ = -1;
            Stop();
            throw DisplayNotStarted("weston did not start (are weston and qt6-wayland installed?)");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            throw DisplayNotStarted("weston did not open its socket within 15 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::setenv("QT_IM_MODULE", "none", 1);
}

} // namespace kelvarin::bench
