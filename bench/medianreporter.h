#ifndef MEDIANREPORTER_H
#define MEDIANREPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console table as usual, and the median (or the single run) of every
// benchmark kept under "function" or "function/args", so that a summary
// after the table can relate one benchmark to another.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    explicit MedianReporter(bool colour);

    void ReportRuns(const std::vector<Run> &reports) override;

    // Runs the benchmarks the command line selects, each repeated (medians
    // keep the ratios steady on a busy machine), reporting to this object.
    // `defaults` go before the user's arguments, which override them. False
    // for an argument Google Benchmark does not know.
    bool runAll(int argc, char **argv, int repetitions,
                const std::vector<std::string> &defaults = {});

    // Real time per iteration in the benchmark's own unit; -1 when it did not run.
    double value(const std::string &name) const;
    // The same in microseconds, whatever the benchmark's unit.
    double microseconds(const std::string &name) const;
    // A user counter of that benchmark; -1 when there is none.
    double counter(const std::string &name, const std::string &counterName) const;

private:
    struct Median
    {
        double time = 0.0;
        double perMicrosecond = 1.0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Median> medians;
};

#endif // MEDIANREPORTER_H
