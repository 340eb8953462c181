#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace kelvarin::toolkit {

// Tells the user about a failure that no handler expected. Never throws.
void ReportUnexpectedFailure(QWidget* owner, const std::exception* failure) noexcept;

// Runs an event handler's work so that no exception escapes into the event
// loop: whatever the work did not handle itself is reported, and the program
// goes on.
template <class Work>
void RunGuarded(QWidget* owner, Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& failure) {
        ReportUnexpectedFailure(owner, &failure);
    } catch (...) {
        ReportUnexpectedFailure(owner, nullptr);
    }
}

} // namespace kelvarin::toolkit
