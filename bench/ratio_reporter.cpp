#include "ratio_reporter.h"

#include <cstdio>
#include <map>

namespace kelvarin::bench {
namespace {

// Prints as usual and remembers each case's real time per iteration: the
// median of its repetitions when it was repeated, else its one run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !times.count(name))
                times[name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    std::printf("\n%-36s %-52s %8s %8s\n", "measured", "baseline", "ratio", "target");
    for (const RatioPair& pair : pairs) {
        const auto measured = reporter.times.find(pair.measured);
        const auto baseline = reporter.times.find(pair.baseline);
        if (measured == reporter.times.end() || baseline == reporter.times.end() || baseline->second <= 0) {
            std::printf("%-36s %-52s %8s\n", pair.measured.c_str(), pair.baseline.c_str(), "n/a");
            status = 1;
            continue;
        }
        std::printf("%-36s %-52s %8.2f %8.2f\n", pair.measured.c_str(), pair.baseline.c_str(),
                    measured->second / baseline->second, pair.target);
    }
    return status;
}

} // namespace kelvarin::bench
