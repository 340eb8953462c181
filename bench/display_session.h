#pragma once

// A private display for the benchmarks, started before the application and
// ended after it: Xvfb for the xcb platform, or a headless weston compositor
// (pixman renderer) for the Wayland platform. The benchmarks measure where
// users see the program, so there is no offscreen fallback.

#include <stdexcept>
#include <string>

#include <sys/types.h>

namespace kelvarin::bench {

class DisplayNotStarted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DisplaySession {
public:
    // platform: "xcb" or "wayland". Sets the environment the application
    // needs to use the new display. Throws DisplayNotStarted when the
    // display cannot be started.
    explicit DisplaySession(const std::string& platform);
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    const std::string& platform() const { return platform_; }

private:
    void StartXvfb();
    void StartWeston();
    void Stop();

    std::string platform_;
    std::string runtimeDir_;
    pid_t server_ = -1;
};

} // namespace kelvarin::bench
