#pragma once

// Faults injected into the file layer's steps, one plan at a time: the steps
// are counted from 1 in the order they come, and the plan's step fails as a
// full disk, a failing medium or a signal would make it fail.

#include "core/level/file_fault_seam.h"

#include <cerrno>
#include <cstddef>
#include <functional>

namespace kelvarin::testing {

enum class FaultKind {
    ShortWrite,        // the write moves half its bytes (a write step only)
    IoError,           // EIO
    NoSpace,           // ENOSPC
    Interrupted,       // EINTR, before anything was done
    ShortWriteThenEio, // half the bytes, then EIO at the next step
};

const char* FaultName(FaultKind kind);

// While it lives, every step of the file layer goes through it. With a plan,
// the step numbered `at` (and, for ShortWriteThenEio, the one after it)
// fails; without one, the steps are only counted. One at a time.
class InjectedFaults {
public:
    InjectedFaults();
    InjectedFaults(FaultKind kind, int at);
    // Calls `reached` before each step, with the step's number; it may end
    // the process there, as a crash would.
    explicit InjectedFaults(std::function<void(int step)> reached);
    // Asks the test's own hook what each step does.
    explicit InjectedFaults(FileFaultSeam::Hook hook);
    ~InjectedFaults();
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    // How many steps came.
    int steps() const { return steps_; }
    // Whether the plan's fault was injected.
    bool injected() const { return injected_; }

private:
    InjectedFault Next(FileStep step, std::size_t bytes);

    bool planned_ = false;
    FaultKind kind_ = FaultKind::IoError;
    int at_ = 0;
    int steps_ = 0;
    bool injected_ = false;
    std::function<void(int)> reached_;
    FileFaultSeam::Hook hook_;
};

} // namespace kelvarin::testing
