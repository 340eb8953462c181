#pragma once

// Runs registered Google Benchmark cases in pairs (measured, baseline),
// interleaved in one process: measured, baseline, measured, baseline, ...
// so that both see the same machine, caches and load. Then prints, for each
// pair, the median time of each, the ratio of the medians, and the median
// and the range of the ratios of the rounds.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvarin::bench {

struct RatioPair {
    std::string measured;
    std::string baseline;
    // The ratio the measured case should stay within; none for a pair shown
    // only for comparison.
    std::optional<double> target;
};

// Takes "--rounds=N" (default 11: each case runs N times) beside Google
// Benchmark's own flags. Returns the process exit code: 0 when every ratio was
// computed.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs);

// The system's load average over the last minute, for the record of a run.
double LoadAverage();

} // namespace kelvarin::bench
