#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

namespace kelvarin::bench {
namespace {

// Prints as usual, the machine's description once, and remembers the real
// and the CPU time per iteration, in seconds, of every run of every case.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override
    {
        if (contextShown_)
            return true;
        contextShown_ = true;
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
                times[run.run_name.str()].push_back(run.GetAdjustedRealTime() / perSecond);
                cpuTimes[run.run_name.str()].push_back(run.GetAdjustedCPUTime() / perSecond);
            }
        }
    }

    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> cpuTimes;

private:
    bool contextShown_ = false;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Takes "--rounds=N" out of the arguments.
int TakeRounds(int& argc, char** argv)
{
    int rounds = 11;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return rounds;
}

std::string Exactly(const std::string& name) { return "^" + name + "$"; }

} // namespace

double LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    double oneMinute = -1;
    loadavg >> oneMinute;
    return oneMinute;
}

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs)
{
    const int rounds = TakeRounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    for (int round = 0; round < rounds; ++round) {
        for (const RatioPair& pair : pairs) {
            benchmark::RunSpecifiedBenchmarks(&reporter, Exactly(pair.measured));
            benchmark::RunSpecifiedBenchmarks(&reporter, Exactly(pair.baseline));
        }
    }
    benchmark::Shutdown();

    int status = 0;
    std::printf("\nmedians of %d interleaved runs each; load average %.2f\n", rounds, LoadAverage());
    // The ratio of real times is the figure; the ratio of this process's CPU
    // times beside it tells how much of a difference a busy machine made.
    std::printf("%-34s %-38s %10s %10s %6s %6s %6s\n", "measured", "baseline", "measured", "baseline", "ratio",
                "cpu", "target");
    for (const RatioPair& pair : pairs) {
        if (!reporter.times.count(pair.measured) || !reporter.times.count(pair.baseline)) {
            std::printf("%-34s %-38s %10s\n", pair.measured.c_str(), pair.baseline.c_str(), "n/a");
            status = 1;
            continue;
        }
        const double a = Median(reporter.times[pair.measured]);
        const double b = Median(reporter.times[pair.baseline]);
        const double cpuA = Median(reporter.cpuTimes[pair.measured]);
        const double cpuB = Median(reporter.cpuTimes[pair.baseline]);
        std::printf("%-34s %-38s %8.3fms %8.3fms %6.2f %6.2f ", pair.measured.c_str(), pair.baseline.c_str(),
                    a * 1e3, b * 1e3, b > 0 ? a / b : 0.0, cpuB > 0 ? cpuA / cpuB : 0.0);
        if (pair.target)
            std::printf("%6.2f\n", *pair.target);
        else
            std::printf("%6s\n", "-");
        if (b <= 0)
            status = 1;
    }
    return status;
}

} // namespace kelvarin::bench
