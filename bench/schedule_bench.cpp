// A price schedule of 10 000 tiers answered: the model alone (read, checked
// and solved from its texts), and with the report's lines; all-units with a
// constant h and with a rate, and incremental.
#include <benchmark/benchmark.h>

#include <string>

#include "model/number.h"
#include "model/schedule.h"
#include "report/schedule_report.h"

namespace tarvel {
namespace {

// 10 000 tiers, 10 litres apart, the price falling by a hundredth of a cent
// at each break.
std::string TenThousandTiers() {
    std::string tiers;
    for (int j = 0; j < 10000; ++j) {
        if (j) tiers += ' ';
        tiers += std::to_string(j * 10) + ":" + FormatNumber(Extended(100000 - j) / 10000, DecimalSeparator::Comma());
    }
    return tiers;
}

ScheduleTexts Texts(bool rate, DiscountKind discount) {
    return {"156,25", "20", "2", rate ? "0,001" : "0,02", rate, discount, TenThousandTiers(), {}, {}};
}

void Solve(benchmark::State& state, bool rate, DiscountKind discount) {
    const ScheduleTexts texts = Texts(rate, discount);
    const DecimalSeparator comma = DecimalSeparator::Comma();
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveSchedule(ReadScheduleProblem(texts, comma), Working::AnswerOnly));
}
BENCHMARK_CAPTURE(Solve, all_units_10000_tiers, false, DiscountKind::AllUnits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, all_units_rate_10000_tiers, true, DiscountKind::AllUnits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, incremental_10000_tiers, false, DiscountKind::Incremental)->Unit(benchmark::kMillisecond);

// With the whole working kept (every tier's EOQ, every candidate's cost).
void SolveWithTheWorking(benchmark::State& state) {
    const ScheduleTexts texts = Texts(false, DiscountKind::AllUnits);
    const DecimalSeparator comma = DecimalSeparator::Comma();
    for (auto _ : state) benchmark::DoNotOptimize(SolveSchedule(ReadScheduleProblem(texts, comma), Working::Full));
}
BENCHMARK(SolveWithTheWorking)->Unit(benchmark::kMillisecond);

// Reading the tiers' text alone, of the above.
void ReadTiers(benchmark::State& state) {
    const std::string tiers = TenThousandTiers();
    for (auto _ : state) benchmark::DoNotOptimize(ParseSchedule(tiers, DecimalSeparator::Comma()));
}
BENCHMARK(ReadTiers)->Unit(benchmark::kMillisecond);

// The answer with its lines (what tarvel-report prints without --explain).
void Answer(benchmark::State& state) {
    const ScheduleTexts texts = Texts(false, DiscountKind::AllUnits);
    const DecimalSeparator comma = DecimalSeparator::Comma();
    for (auto _ : state) {
        const ScheduleProblem problem = ReadScheduleProblem(texts, comma);
        const ScheduleSolution solution = SolveSchedule(problem, Working::AnswerOnly);
        benchmark::DoNotOptimize(ScheduleStatement(problem, comma));
        benchmark::DoNotOptimize(AnswerOf(problem, solution, comma));
    }
}
BENCHMARK(Answer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvel

BENCHMARK_MAIN();
