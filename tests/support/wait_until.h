#pragma once

// Waiting for something to happen, with a deadline: the condition is checked
// again and again, a short while apart, until it holds or the time is up. The
// programs that tests drive take their own time, longer on a busy machine;
// what they were asked to do is looked for, never assumed done after a pause.

#include <chrono>
#include <thread>

namespace kelvarin::testing {

// How long apart the checks are: short next to any step a program takes, and
// long enough that checking does not itself keep the machine busy.
inline constexpr std::chrono::milliseconds kCheckInterval{20};

// Checks `condition` until it holds or `timeout` has passed, and gives
// whether it held. It is checked at least once, and once after the deadline
// has passed (a check may itself take a while, a screenshot or another
// program run).
template <typename Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const bool pastDeadline = std::chrono::steady_clock::now() >= deadline;
        if (condition())
            return true;
        if (pastDeadline)
            return false;
        std::this_thread::sleep_for(kCheckInterval);
    }
}

} // namespace kelvarin::testing
