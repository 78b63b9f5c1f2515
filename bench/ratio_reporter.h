// A console reporter that also prints, after the run, each benchmark's time
// (the median, with --benchmark_repetitions) as a ratio to the reference
// benchmark it is paired with.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // (ours, reference): names as registered, without arguments.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : ConsoleReporter(OO_Tabular), pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of repetitions where there are several, else the run.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            const std::string name = run.run_name.str();
            if (median || (single && !medians_.count(name))) {
                nanoseconds_[name] = run.GetAdjustedRealTime();  // in the run's time unit
                units_[name] = run.time_unit;
                if (median) medians_.insert(name);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %12s %12s %8s\n", "ours / reference", "ours, ns", "ref., ns", "ratio");
        for (const auto& [ours, reference] : pairs_) {
            const double a = Nanoseconds(ours), b = Nanoseconds(reference);
            if (a < 0 || b < 0) continue;
            std::printf("%-52s %12.1f %12.1f %8.2f\n", (ours + " / " + reference).c_str(), a, b, a / b);
        }
    }

    double Nanoseconds(const std::string& name) const {
        const auto it = nanoseconds_.find(name);
        if (it == nanoseconds_.end()) return -1;
        return it->second * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
               benchmark::GetTimeUnitMultiplier(units_.at(name));
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, benchmark::TimeUnit> units_;
    std::set<std::string> medians_;
};

}  // namespace tarvel::bench
