// The calculation's speed, each beside the nearest standard reference:
// ParseNumber beside std::from_chars, FormatNumber beside std::to_chars with
// 17 digits, and the OK report and the daily consumption rule in absolute
// terms.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "model/consumption.h"
#include "model/extended.h"
#include "model/input_set.h"
#include "model/number.h"
#include "ratio_reporter.h"
#include "report/report.h"
#if defined(__x86_64__) || defined(__i386__)
#include "tests/x87.h"
#endif

namespace {

using namespace tarvel;

// Field texts as typed, and the same numbers as from_chars reads them.
const std::pair<std::string, std::string> kTypical[] = {
    {"1,25", "1.25"}, {"0,02", "0.02"}, {"1000", "1000"}, {"187,5", "187.5"}};
const std::string kLongOurs = "1234567890123456,789E-3";
const std::string kLongReference = "1234567890123456.789E-3";
const std::string kHugeOurs(10'000, '7');
// The program's separator, made once where a front end starts.
const DecimalSeparator kComma = DecimalSeparator::Comma();

void ParseNumberTypical(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [ours, reference] : kTypical) benchmark::DoNotOptimize(ParseNumber(ours, kComma));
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
    for (auto _ : state) benchmark::DoNotOptimize(ParseNumber(kLongOurs, kComma));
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
            benchmark::DoNotOptimize(ParseNumber(kHugeOurs, kComma));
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
    const Extended product = Extended(1.1) * 125.0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatNumber(product, ","));
}
BENCHMARK(FormatNumberExtended);

void DailyConsumptionRule(benchmark::State& state) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    TextInputSet inputs(comma);
    for (auto _ : state) benchmark::DoNotOptimize(DailyConsumption(inputs, Field::LabeledEdit2, comma));
}
BENCHMARK(DailyConsumptionRule);

// The arithmetic in software beside the x87 unit, one operation on operands
// of the model's kind (the x87 only where there is one).
const Extended kOperands[] = {Extended(187.5), Extended(0.02) * 1000, Extended(612.372435695794), 3};

template <typename Operation>
void Software(benchmark::State& state, Operation operation) {
    for (auto _ : state) {
        for (Extended a : kOperands) benchmark::DoNotOptimize(operation(a, kOperands[1]));
    }
}
BENCHMARK_CAPTURE(Software, add, [](Extended a, Extended b) { return a + b; });
BENCHMARK_CAPTURE(Software, mul, [](Extended a, Extended b) { return a * b; });
BENCHMARK_CAPTURE(Software, div, [](Extended a, Extended b) { return a / b; });
BENCHMARK_CAPTURE(Software, sqrt, [](Extended a, Extended) { return a.Sqrt(); });

#if defined(__x86_64__) || defined(__i386__)
template <typename Operation>
void X87(benchmark::State& state, Operation operation) {
    long double operands[std::size(kOperands)];
    for (std::size_t i = 0; i < std::size(kOperands); ++i) operands[i] = testing::x87::ToHardware(kOperands[i]);
    for (auto _ : state) {
        for (long double a : operands) benchmark::DoNotOptimize(operation(a, operands[1]));
    }
}
BENCHMARK_CAPTURE(X87, add, [](long double a, long double b) { return a + b; });
BENCHMARK_CAPTURE(X87, mul, [](long double a, long double b) { return a * b; });
BENCHMARK_CAPTURE(X87, div, [](long double a, long double b) { return a / b; });
BENCHMARK_CAPTURE(X87, sqrt, [](long double a, long double) { return std::sqrt(a); });
#endif

class NullSink : public LineSink {
public:
    void Clear() override {}
    void Append(const std::string& line) override { benchmark::DoNotOptimize(line.data()); }
};

void OkReport(benchmark::State& state, const char* q) {
    const DecimalSeparator comma = DecimalSeparator::Comma();
    TextInputSet inputs(comma);
    inputs.SetText(Field::Label_q, q);
    NullSink sink;
    for (auto _ : state) WriteReport(inputs, comma, sink);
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
        {"Software/add", "X87/add"},
        {"Software/mul", "X87/mul"},
        {"Software/div", "X87/div"},
        {"Software/sqrt", "X87/sqrt"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
