#pragma once

// A private display for the tests and benchmarks that need a real one:
// Xvfb for the xcb platform, or a headless weston compositor (pixman
// renderer) for the Wayland platform. Started before the programs that use
// it and ended after them; the server also ends with the process that
// started it, even one that crashes, so that none is left behind to take the
// machine's time from the next runs.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace kelvarin::testing {

class DisplayNotStarted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One variable of a program's environment: set to the value, or removed
// when there is none.
struct EnvironmentSetting {
    std::string name;
    std::optional<std::string> value;
};

// Whether the display is made for screenshots. Xvfb lets any program take
// one (import); weston only with its debug protocols on, for
// weston-screenshooter. Made for screenshots, either shows nothing around the
// windows but kScreenshotDesktop: Xvfb a black root window, weston a black
// background without its panel.
enum class Screenshots { NotTaken, Taken };

// The colour around the windows on a display made for screenshots, as
// 0xRRGGBB.
inline constexpr unsigned kScreenshotDesktop = 0x000000;

class PrivateDisplay {
public:
    // platform: "xcb" or "wayland", as Qt names them; a screen of width x
    // height pixels. Returns once the server takes clients. Throws
    // DisplayNotStarted when it cannot be started.
    explicit PrivateDisplay(std::string_view platform, int width = 1280, int height = 1024,
                            Screenshots screenshots = Screenshots::NotTaken);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& platform() const { return platform_; }

    // What a program's environment needs to show its windows on this display
    // and on no other.
    const std::vector<EnvironmentSetting>& environment() const { return environment_; }
    // Gives this process that environment, for an application made after.
    void UseInThisProcess() const;

private:
    void StartXvfb(int width, int height, Screenshots screenshots);
    void StartWeston(int width, int height, Screenshots screenshots);
    void Stop();

    std::string platform_;
    std::string runtimeDir_;
    pid_t server_ = -1;
    std::vector<EnvironmentSetting> environment_;
};

} // namespace kelvarin::testing
