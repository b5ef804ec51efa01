/*
 * Prints the usual console table and keeps one result per benchmark in medians for lookups after
 * the run. runAll builds the argument list and runs the benchmarks; the library hands finished
 * runs to ReportRuns, which fills the map. Before that the lookups return -1.
 */
#include "medianreporter.h"

namespace {

// Used as a divisor: 2500 ns / 1000 gives 2.5 us, and 3 ms / 0.001 gives 3000 us.
double unitsPerMicrosecond(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return 1000.0;
    case benchmark::kMillisecond:
        return 0.001;
    case benchmark::kSecond:
        return 0.000001;
    default:
        return 1.0;
    }
}

} // namespace

MedianReporter::MedianReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular)
{
}

void MedianReporter::ReportRuns(const std::vector<Run> &reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run &run : reports) {
        // A repeated benchmark is kept through its median alone, as its separate iterations carry
        // repetitions above 1 and are skipped. An unrepeated one is kept through its single
        // iteration run.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!median && !single)
            continue;
        const std::string &args = run.run_name.args;
        Median &m = medians[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
        m.time = run.GetAdjustedRealTime();
        m.perMicrosecond = unitsPerMicrosecond(run.time_unit);
        for (const auto &c : run.counters)
            m.counters[c.first] = c.second.value;
    }
}

bool MedianReporter::runAll(int argc, char **argv, int repetitions,
                            const std::vector<std::string> &defaults)
{
    std::vector<std::string> given = defaults;
    given.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    given.push_back("--benchmark_display_aggregates_only=true");
    std::vector<char *> args{argv[0]};
    // args points into the strings of given, so given must not change until the arguments are
    // parsed.
    for (std::string &arg : given)
        args.push_back(&arg[0]);
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has taken out the arguments it knows and lowered count, so anything left after
    // the program name is unknown.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(this);
    benchmark::Shutdown();
    return true;
}

double MedianReporter::value(const std::string &name) const
{
    const auto it = medians.find(name);
    return it == medians.end() ? -1.0 : it->second.time;
}

double MedianReporter::microseconds(const std::string &name) const
{
    const auto it = medians.find(name);
    return it == medians.end() ? -1.0 : it->second.time / it->second.perMicrosecond;
}

double MedianReporter::counter(const std::string &name, const std::string &counterName) const
{
    const auto it = medians.find(name);
    if (it == medians.end())
        return -1.0;
    const auto c = it->second.counters.find(counterName);
    return c == it->second.counters.end() ? -1.0 : c->second;
}
