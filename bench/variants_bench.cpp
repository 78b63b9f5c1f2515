// 1 000 variants for a class generated, checked and answered: the window's
// kind, and schedules of 2 to 5 tiers with both discounts and holdings
// mixed. The target is 0,5 s a set on one core.
#include <benchmark/benchmark.h>

#include "classwork/variants.h"
#include "model/number.h"

namespace tarvel {
namespace {

// 1 000 variants are two sets of 500 (the most a set may hold), seeds apart.
void Generate(benchmark::State& state, ExerciseKind kind) {
    VariantSettings settings;
    settings.count = kMostVariants;
    settings.kind = kind;
    if (kind == ExerciseKind::Schedule) {
        settings.discount = DiscountChoice::Mixed;
        settings.holding = HoldingChoice::Mixed;
        settings.minTiers = 2;
        settings.maxTiers = 5;
    }
    const DecimalSeparator comma = DecimalSeparator::Comma();
    std::int64_t draws = 0;
    for (auto _ : state) {
        for (std::uint64_t seed : {7ULL, 8ULL}) {
            settings.seed = seed;
            const VariantSet set = GenerateVariants(settings, comma);
            draws += set.draws;
            benchmark::DoNotOptimize(set);
        }
    }
    state.counters["draws_per_variant"] =
        static_cast<double>(draws) / static_cast<double>(state.iterations()) / (2.0 * kMostVariants);
}
BENCHMARK_CAPTURE(Generate, window_1000, ExerciseKind::Window)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Generate, schedule_mixed_1000, ExerciseKind::Schedule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvel

BENCHMARK_MAIN();
