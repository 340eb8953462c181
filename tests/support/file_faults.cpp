/*
 * Installs a hook in the file layer's seam and decides there what happens to each step. Every
 * constructor goes through the default one, which claims the single slot; the destructor clears
 * the hook and frees the slot for the next set.
 */
#include "support/file_faults.h"

#include <cassert>

namespace kelvarin::testing {

const char* FaultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::ShortWrite: return "short write";
    case FaultKind::IoError: return "EIO";
    case FaultKind::NoSpace: return "ENOSPC";
    case FaultKind::Interrupted: return "EINTR";
    case FaultKind::ShortWriteThenEio: return "short write, then EIO";
    }
    return "?";
}

namespace {
bool active = false;
} // namespace

InjectedFaults::InjectedFaults()
{
    assert(!active && "one set of faults at a time");
    active = true;
    // The hook keeps this object's address, which is why the object must stay where it is until
    // the destructor removes the hook.
    FileFaultSeam::Set([this](FileStep step, std::size_t bytes) { return Next(step, bytes); });
}

InjectedFaults::InjectedFaults(FaultKind kind, int at) : InjectedFaults()
{
    planned_ = true;
    kind_ = kind;
    at_ = at;
}

InjectedFaults::InjectedFaults(std::function<void(int)> reached) : InjectedFaults() { reached_ = std::move(reached); }

InjectedFaults::InjectedFaults(FileFaultSeam::Hook hook) : InjectedFaults() { hook_ = std::move(hook); }

InjectedFaults::~InjectedFaults()
{
    FileFaultSeam::Set(nullptr);
    active = false;
}

InjectedFault InjectedFaults::Next(FileStep step, std::size_t bytes)
{
    const int number = ++steps_;
    if (reached_)
        reached_(number);
    if (hook_)
        return hook_(step, bytes);
    if (!planned_)
        return {};
    // A one-byte write cannot be halved, as 1 / 2 would move nothing, so a short-write plan passes
    // it by and injected() stays false. A 7-byte write moves 3.
    const bool isWrite = step == FileStep::Write && bytes > 1;
    if (number == at_) {
        switch (kind_) {
        case FaultKind::ShortWrite:
        case FaultKind::ShortWriteThenEio:
            if (!isWrite)
                return {};
            injected_ = true;
            return {0, bytes / 2};
        case FaultKind::IoError: injected_ = true; return {EIO, {}};
        case FaultKind::NoSpace: injected_ = true; return {ENOSPC, {}};
        case FaultKind::Interrupted: injected_ = true; return {EINTR, {}};
        }
    }
    // The EIO follows only if the short write really happened, and it hits the next step of
    // whatever kind.
    if (number == at_ + 1 && kind_ == FaultKind::ShortWriteThenEio && injected_)
        return {EIO, {}};
    return {};
}

} // namespace kelvarin::testing
