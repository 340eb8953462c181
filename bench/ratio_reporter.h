#pragma once

// Runs registered Google Benchmark cases in pairs (measured, baseline),
// interleaved in one process: measured, baseline, measured, baseline, ...
// so that both see the same machine, caches and load. Then prints, for each
// pair, the median time of each, the ratio of the medians, and the median
// and the range of the ratios of the rounds.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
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

double Median(std::vector<double> values);

// Takes every "NAME=VALUE" argument out of the arguments (name given with
// its "="), for the flags the programs add to Google Benchmark's. The last
// one's value, or nothing when there is none.
std::optional<std::string> TakeOption(int& argc, char** argv, std::string_view name);

// One line of the table of ratios: both sides' medians, already written
// with their unit, the ratio of the medians, the rounds' own ratios (their
// median and range are shown), the ratio of the CPU times when there is one,
// and the target.
struct RatioLine {
    std::string measured, baseline;
    std::string measuredMedian, baselineMedian;
    double ratio = 0;
    std::vector<double> roundRatios;
    std::optional<double> cpuRatio;
    std::optional<double> target;
};

// The table's heading; `rounds` names what each ratio of roundRatios came
// from ("rounds", "runs").
void PrintRatioHeading(const char* rounds);
void PrintRatioLine(const RatioLine& line);

} // namespace kelvarin::bench
