// The calculation's speed, each beside the nearest standard reference:
// ParseNumber beside std::from_chars, FormatNumber beside std::to_chars with
// 17 digits, and the OK report and the daily consumption rule in absolute
// terms.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "consumption.h"
#include "input_set.h"
#include "number.h"
#include "ratio_reporter.h"
#include "report.h"

namespace {

using namespace tarvel;

// Field texts as typed, and the same numbers as from_chars reads them.
const std::pair<std::string, std::string> kTypical[] = {{"1,25", "1.25"}, {"0,02", "0.02"}, {"1000", "1000"},
                                                        {"187,5", "187.5"}};
const std::string kLongOurs = "1234567890123456,789E-3";
const std::string kLongReference = "1234567890123456.789E-3";
const std::string kHugeOurs(10'000, '7');

void ParseNumberTypical(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [ours, reference] : kTypical) benchmark::DoNotOptimize(ParseNumber(ours, ","));
    }
}
BENCHMARK(ParseNumberTypical);

void FromCharsTypical(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [ours, reference] : kTypical) {
            double value = 0;
            std::from_chars(reference.data(), reference.data() + reference.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(FromCharsTypical);

void ParseNumberLong(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ParseNumber(kLongOurs, ","));
}
BENCHMARK(ParseNumberLong);

void FromCharsLong(benchmark::State& state) {
    for (auto _ : state) {
        double value = 0;
        std::from_chars(kLongReference.data(), kLongReference.data() + kLongReference.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(FromCharsLong);

// Ten thousand digits: too many for the format, so the text is rejected.
void ParseNumberTenThousandDigits(benchmark::State& state) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseNumber(kHugeOurs, ","));
        } catch (const Error&) {
        }
    }
}
BENCHMARK(ParseNumberTenThousandDigits);

void FromCharsTenThousandDigits(benchmark::State& state) {
    for (auto _ : state) {
        double value = 0;
        benchmark::DoNotOptimize(std::from_chars(kHugeOurs.data(), kHugeOurs.data() + kHugeOurs.size(), value));
    }
}
BENCHMARK(FromCharsTenThousandDigits);

const double kFormatted[] = {std::sqrt(375000.0), 187.5, 1000, 1e-5};

void FormatNumberDoubles(benchmark::State& state) {
    for (auto _ : state) {
        for (double value : kFormatted) benchmark::DoNotOptimize(FormatNumber(value, ","));
    }
}
BENCHMARK(FormatNumberDoubles);

void ToChars17Digits(benchmark::State& state) {
    for (auto _ : state) {
        for (double value : kFormatted) {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr;
            benchmark::DoNotOptimize(std::string(buffer, end));
        }
    }
}
BENCHMARK(ToChars17Digits);

// The product the daily consumption rule formats is an extended value.
void FormatNumberExtended(benchmark::State& state) {
    const long double product = static_cast<long double>(1.1) * 125.0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatNumber(product, ","));
}
BENCHMARK(FormatNumberExtended);

void DailyConsumptionRule(benchmark::State& state) {
    TextInputSet inputs;
    for (auto _ : state) benchmark::DoNotOptimize(DailyConsumption(inputs, Field::LabeledEdit2, ","));
}
BENCHMARK(DailyConsumptionRule);

class NullSink : public LineSink {
public:
    void Clear() override {}
    void Append(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
};

void OkReport(benchmark::State& state, const char* q) {
    TextInputSet inputs;
    inputs.SetText(Field::Label_q, q);
    NullSink sink;
    for (auto _ : state) WriteReport(inputs, ",", sink);
}
BENCHMARK_CAPTURE(OkReport, worked_example_zone_2, "1000");
BENCHMARK_CAPTURE(OkReport, zone_1, "500");
BENCHMARK_CAPTURE(OkReport, zone_3, "10565");

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tarvel::bench::RatioReporter reporter({
        {"ParseNumberTypical", "FromCharsTypical"},
        {"ParseNumberLong", "FromCharsLong"},
        {"ParseNumberTenThousandDigits", "FromCharsTenThousandDigits"},
        {"FormatNumberDoubles", "ToChars17Digits"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
