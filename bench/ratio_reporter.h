#pragma once

// Runs the registered Google Benchmark cases and then prints, for each pair of
// (measured, baseline) names, the measured time divided by the baseline time
// from the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace kelvarin::bench {

struct RatioPair {
    std::string measured;
    std::string baseline;
    double target; // the ratio the measured case should stay within
};

// Returns the process exit code: 0 when every ratio was computed.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs);

} // namespace kelvarin::bench
