#include "support/private_display.h"

#include "support/wait_until.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelvarin::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a server may take to take clients, and to end when asked.
constexpr std::chrono::seconds kStartTime{15};
constexpr std::chrono::seconds kEndTime{5};

// No listening on the network, and no reset when the last client leaves:
// Xvfb resets itself then by default, and refuses a client that connects
// during the reset, as the next program started on the display may.
constexpr const char* kXvfbOptions[] = {"-nolisten", "tcp", "-noreset"};

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// This process's environment with the settings applied, as "NAME=value".
std::vector<std::string> EnvironmentWith(const std::vector<EnvironmentSetting>& settings)
{
    const auto isSet = [&settings](std::string_view name) {
        for (const EnvironmentSetting& setting : settings) {
            if (setting.name == name)
                return true;
        }
        return false;
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!isSet(text.substr(0, text.find('='))))
            environment.emplace_back(text);
    }
    for (const EnvironmentSetting& setting : settings) {
        if (setting.value)
            environment.push_back(setting.name + '=' + *setting.value);
    }
    return environment;
}

std::vector<char*> NullTerminated(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the server with its output thrown away and the settings in its
// environment; the descriptor keepOpen stays open in it.
pid_t StartServer(std::vector<std::string> command, const std::vector<EnvironmentSetting>& settings,
                  int keepOpen = -1)
{
    // All the child needs is made before the fork: after it, in a process
    // that may run other threads, only the plainest calls are safe.
    std::vector<std::string> environment = EnvironmentWith(settings);
    const std::vector<char*> arguments = NullTerminated(command);
    const std::vector<char*> environmentPointers = NullTerminated(environment);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // The server ends with the process that started it, even one that
        // crashes (strictly, with the thread that started it: a display is
        // made on the thread that keeps it).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        if (keepOpen >= 0)
            ::fcntl(keepOpen, F_SETFD, 0);
        ::execvpe(arguments[0], arguments.data(), environmentPointers.data());
        ::_exit(127);
    }
    if (child < 0)
        throw DisplayNotStarted(Failed("cannot start " + command[0]));
    return child;
}

// Whether the child has ended; it is reaped if so.
bool Ended(pid_t child)
{
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, WNOHANG);
    return waited == child || (waited < 0 && errno == ECHILD);
}

// Reads the line Xvfb writes to its -displayfd descriptor: the display
// number. Empty when the server ends or the time is up first.
std::string ReadDisplayNumber(int descriptor)
{
    const auto deadline = Clock::now() + kStartTime;
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        pollfd readable{descriptor, POLLIN, 0};
        const int polled = left > 0 ? ::poll(&readable, 1, int(left)) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return {};
        char c = 0;
        const ssize_t got = ::read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
}

} // namespace

PrivateDisplay::PrivateDisplay(std::string_view platform, int width, int height, Screenshots screenshots)
    : platform_(platform)
{
    // The destructor does not run for a display that failed to start.
    try {
        if (platform_ == "xcb")
            StartXvfb(width, height, screenshots);
        else if (platform_ == "wayland")
            StartWeston(width, height, screenshots);
        else
            throw DisplayNotStarted("unknown platform \"" + platform_ + "\" (xcb or wayland)");
    } catch (...) {
        Stop();
        throw;
    }
}

PrivateDisplay::~PrivateDisplay() { Stop(); }

void PrivateDisplay::UseInThisProcess() const
{
    for (const EnvironmentSetting& setting : environment_) {
        if (setting.value)
            ::setenv(setting.name.c_str(), setting.value->c_str(), 1);
        else
            ::unsetenv(setting.name.c_str());
    }
}

void PrivateDisplay::Stop()
{
    if (server_ > 0) {
        // The server is waited for: one still ending holds its display's
        // socket, which the next server may be given again.
        ::kill(server_, SIGTERM);
        if (!WaitUntil([this] { return Ended(server_); }, kEndTime)) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    }
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
        runtimeDir_.clear();
    }
}

void PrivateDisplay::StartXvfb(int width, int height, Screenshots screenshots)
{
    // Xvfb picks a free display number and writes it to the pipe once it
    // takes clients.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw DisplayNotStarted(Failed("cannot make a pipe"));
    std::vector<std::string> command = {"Xvfb",   "-displayfd", std::to_string(ends[1]),
                                        "-screen", "0",          std::to_string(width) + 'x' + std::to_string(height) + "x24"};
    command.insert(command.end(), std::begin(kXvfbOptions), std::end(kXvfbOptions));
    if (screenshots == Screenshots::Taken)
        command.push_back("-br"); // a black root window
    try {
        server_ = StartServer(command, {}, ends[1]);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw;
    }
    ::close(ends[1]);
    const std::string number = ReadDisplayNumber(ends[0]);
    ::close(ends[0]);
    if (number.empty())
        throw DisplayNotStarted("Xvfb did not report its display within 15 s (is it installed?)");
    environment_ = {{"DISPLAY", ":" + number}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}};
}

void PrivateDisplay::StartWeston(int width, int height, Screenshots screenshots)
{
    // The compositor's socket is in a runtime folder of its own (mode 0700),
    // which goes with the display.
    std::string folder = (std::filesystem::temp_directory_path() / "kelvarin-display-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        throw DisplayNotStarted(Failed("cannot make a runtime folder"));
    runtimeDir_ = folder;
    const std::string socket = "wayland-private";
    std::vector<std::string> command = {"weston", "--backend=headless-backend.so", "--use-pixman", "--idle-time=0",
                                        "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                                        "--socket=" + socket};
    if (screenshots == Screenshots::Taken) {
        // The desktop shell's settings, in the runtime folder: no background
        // picture and no panel, only the background's colour.
        const std::string settings = runtimeDir_ + "/weston.ini";
        std::ofstream file(settings);
        char colour[16];
        std::snprintf(colour, sizeof colour, "0xff%06x", kScreenshotDesktop);
        file << "[shell]\nbackground-image=\nbackground-color=" << colour << "\npanel-position=none\n";
        file.close();
        if (!file)
            throw DisplayNotStarted("cannot write " + settings);
        command.push_back("--config=" + settings);
        command.push_back("--debug");
    }
    server_ = StartServer(command, {{"XDG_RUNTIME_DIR", runtimeDir_}});
    // The compositor takes clients once its socket is there.
    const std::filesystem::path socketPath = std::filesystem::path(runtimeDir_) / socket;
    bool ended = false;
    const bool listening = WaitUntil(
        [&] { return std::filesystem::exists(socketPath) || (ended = Ended(server_)); }, kStartTime);
    if (ended) {
        server_ = -1;
        throw DisplayNotStarted("weston did not start (are weston and qt6-wayland installed?)");
    }
    if (!listening)
        throw DisplayNotStarted("weston did not open its socket within 15 s");
    // No input method: keys reach the programs as key events, as under Xvfb.
    environment_ = {{"XDG_RUNTIME_DIR", runtimeDir_},
                    {"WAYLAND_DISPLAY", socket},
                    {"DISPLAY", std::nullopt},
                    {"QT_QPA_PLATFORM", "wayland"},
                    {"QT_IM_MODULE", "none"}};
}

} // namespace kelvarin::testing
