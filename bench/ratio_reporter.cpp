#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Takes "--rounds=N" out of the arguments.
int TakeRounds(int& argc, char** argv)
{
    const std::optional<std::string> rounds = TakeOption(argc, argv, "--rounds=");
    return rounds ? std::max(1, std::atoi(rounds->c_str())) : 11;
}

std::string Exactly(const std::string& name) { return "^" + name + "$"; }

// A time in seconds as the table shows it: "4.070ms".
std::string Milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3fms", seconds * 1e3);
    return text;
}

} // namespace

double LoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    double oneMinute = -1;
    loadavg >> oneMinute;
    return oneMinute;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<std::string> TakeOption(int& argc, char** argv, std::string_view name)
{
    std::optional<std::string> value;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (i > 0 && argument.substr(0, name.size()) == name)
            value = argument.substr(name.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

void PrintRatioHeading(const char* rounds)
{
    std::printf("%-34s %-38s %10s %10s %6s %6s %13s %6s %6s\n", "measured", "baseline", "measured", "baseline",
                "ratio", rounds, "(min-max)", "cpu", "target");
}

void PrintRatioLine(const RatioLine& line)
{
    const auto [least, most] = std::minmax_element(line.roundRatios.begin(), line.roundRatios.end());
    std::printf("%-34s %-38s %10s %10s %6.2f %6.2f  (%4.2f-%4.2f) ", line.measured.c_str(), line.baseline.c_str(),
                line.measuredMedian.c_str(), line.baselineMedian.c_str(), line.ratio, Median(line.roundRatios),
                *least, *most);
    if (line.cpuRatio)
        std::printf("%6.2f ", *line.cpuRatio);
    else
        std::printf("%6s ", "-");
    if (line.target)
        std::printf("%6.2f\n", *line.target);
    else
        std::printf("%6s\n", "-");
}

namespace {

// One pair's times, round by round: the measured case's and the baseline's
// side by side, as they ran one after the other.
struct PairTimes {
    std::vector<double> measured, baseline, cpuMeasured, cpuBaseline;
};

// Runs one case once and gives its real and CPU time, or nothing when it
// did not run.
bool RunOnce(RecordingReporter& reporter, const std::string& name, std::vector<double>& time, std::vector<double>& cpu)
{
    const std::size_t before = reporter.times[name].size();
    benchmark::RunSpecifiedBenchmarks(&reporter, Exactly(name));
    if (reporter.times[name].size() == before)
        return false;
    time.push_back(reporter.times[name].back());
    cpu.push_back(reporter.cpuTimes[name].back());
    return true;
}

} // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs)
{
    const int rounds = TakeRounds(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    std::vector<PairTimes> times(pairs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            PairTimes& pair = times[i];
            // A round counts only when both sides ran in it.
            if (!RunOnce(reporter, pairs[i].measured, pair.measured, pair.cpuMeasured))
                continue;
            if (!RunOnce(reporter, pairs[i].baseline, pair.baseline, pair.cpuBaseline)) {
                pair.measured.pop_back();
                pair.cpuMeasured.pop_back();
            }
        }
    }
    benchmark::Shutdown();

    int status = 0;
    std::printf("\nmedians of %d interleaved runs each; load average %.2f\n", rounds, LoadAverage());
    // The ratio of the medians of real times is the figure; the median and
    // the range of the rounds' own ratios tell how steady it was, and the
    // ratio of this process's CPU times how much of a difference a busy
    // machine made.
    PrintRatioHeading("rounds");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const RatioPair& pair = pairs[i];
        const PairTimes& t = times[i];
        if (t.measured.empty()) {
            std::printf("%-34s %-38s %10s\n", pair.measured.c_str(), pair.baseline.c_str(), "n/a");
            status = 1;
            continue;
        }
        const double a = Median(t.measured);
        const double b = Median(t.baseline);
        const double cpuA = Median(t.cpuMeasured);
        const double cpuB = Median(t.cpuBaseline);
        RatioLine line{pair.measured, pair.baseline, Milliseconds(a), Milliseconds(b), b > 0 ? a / b : 0.0,
                       {}, cpuB > 0 ? cpuA / cpuB : 0.0, pair.target};
        for (std::size_t r = 0; r < t.measured.size(); ++r)
            line.roundRatios.push_back(t.baseline[r] > 0 ? t.measured[r] / t.baseline[r] : 0.0);
        PrintRatioLine(line);
        if (b <= 0)
            status = 1;
    }
    return status;
}

} // namespace kelvarin::bench
