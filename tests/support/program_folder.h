#pragma once

// Stand-in programs for the search for the system-information tool, and the
// environment that search reads, set for a test's lifetime.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvarin::testing {

// Writes a small shell script at path, creating the folders above it; with
// executable, the owner may run it.
bool WriteProgram(const QString& path, bool executable = true);

// PATH and XDG_CURRENT_DESKTOP as given (a desktop of nothing unsets it) while
// it lives; what was there before is put back afterwards.
class ScopedSearchEnvironment {
public:
    ScopedSearchEnvironment(const QString& searchPath, const std::optional<QString>& desktop);
    ~ScopedSearchEnvironment();
    ScopedSearchEnvironment(const ScopedSearchEnvironment&) = delete;
    ScopedSearchEnvironment& operator=(const ScopedSearchEnvironment&) = delete;

private:
    std::optional<QByteArray> path_;
    std::optional<QByteArray> desktop_;
};

} // namespace kelvarin::testing
