#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace kelvarin {

// The steps by which the file layer changes what is on disk.
enum class FileStep { Create, Write, Flush, SetAccess, Replace, FlushFolder };

// What a step does instead of its work: fail with an errno value (EINTR is
// taken as a signal cutting the call short, so the call is made again), or,
// for a write, move only the first bytes.
struct InjectedFault {
    int error = 0;
    std::optional<std::size_t> onlyBytes;
};

// A seam through which tests make the file layer's steps fail as a full disk,
// a failing medium or a signal would, or stop the process between two of
// them. Each step asks the hook first, with the number of bytes it is about
// to write (0 for steps that write none). Without a hook every step does its
// work.
class FileFaultSeam {
public:
    using Hook = std::function<InjectedFault(FileStep step, std::size_t bytes)>;

    static void Set(Hook hook) { hook_() = std::move(hook); }
    static InjectedFault At(FileStep step, std::size_t bytes)
    {
        const Hook& hook = hook_();
        return hook ? hook(step, bytes) : InjectedFault{};
    }

private:
    static Hook& hook_()
    {
        static Hook hook;
        return hook;
    }
};

} // namespace kelvarin
