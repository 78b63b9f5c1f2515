// Each method of the methods' table from arbitrary texts (its inputs, the
// period and its working days, the decimal mark) and a student's steps in
// any text: the method's refusal in its own words or its answer, never a
// crash or a hang; an answer has a positive order, cycle and cost, no
// negative stock or shortage, every number finite, its working and chart
// drawn, and the steps judged on it.
#include <cmath>
#include <cstdint>
#include <string>

#include "classwork/check.h"
#include "classwork/check_written.h"
#include "fuzz_input.h"
#include "methods/methods.h"
#include "model/error.h"

using namespace tarvel;

namespace {

constexpr Period kPeriods[] = {Period::Day, Period::Week, Period::Month, Period::Quarter, Period::Year};

double NumberNamed(const SolvedRun& run, std::string_view name) {
    for (const MethodNumber& number : run.numbers) {
        if (number.jsonName == name && number.value) return *number.value;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::span<const Method> methods = Methods();
    const Method& method = methods[data[1] % methods.size()];
    const DecimalSeparator separator = fuzz::DecimalSeparatorFrom(data[0]);
    const std::size_t inputs = method.inputs.size();
    const auto texts = fuzz::Texts(data + 2, size - 2, inputs + 1);
    MethodTexts given;
    for (std::size_t i = 0; i < inputs; ++i) {
        // A byte's bit leaves an input out, as a call that does not give it.
        if (((data[1] >> (i % 8)) & 1) != 0 && method.inputs[i].optional) continue;
        given.inputs.emplace_back(std::string(method.inputs[i].symbol), texts[i]);
    }
    given.units.period = kPeriods[(data[0] >> 4) % std::size(kPeriods)];
    given.units.daysPerPeriod = given.units.period == Period::Day ? 1 : 1 + (data[0] >> 1) % kMostDaysPerPeriod;
    SolvedRun run;
    try {
        run = method.solve(method.read(given, separator), separator);
    } catch (const Error& error) {
        // A refusal says in Russian what is wrong, never the arithmetic's own words.
        for (const char* arithmetic : {kDivisionByZero, kInvalidOperation, kOverflow}) {
            if (error.Message() == arithmetic) fuzz::Finding("a refusal in the arithmetic's words");
        }
        return 0;
    }
    for (const MethodNumber& number : run.numbers) {
        if (number.value && !std::isfinite(*number.value)) fuzz::Finding("an answer's number is not finite");
    }
    // The answer's numbers are doubles: an input beyond their range (K =
    // 1e-1114, D = 1e400) and a step that would overflow them or underflow
    // to 0 (y* = 0) are refused, so an answer's order, cycle and cost are
    // above 0 (the seed "underflow" is such a refusal).
    if (!(NumberNamed(run, "orderQuantity") > 0)) fuzz::Finding("an order not above 0");
    if (!(NumberNamed(run, "cycleLength") > 0)) fuzz::Finding("a cycle not above 0");
    if (!(NumberNamed(run, "costPerPeriod") > 0)) fuzz::Finding("a cost not above 0");
    if (NumberNamed(run, "maxStock") < 0 || NumberNamed(run, "maxShortage") < 0) {
        fuzz::Finding("a negative stock or shortage");
    }
    if (run.answer.empty() || run.working.empty()) fuzz::Finding("an answer without its lines");
    try {
        // As wide as a file's, or as narrow as a phone's page asks.
        ChartOf(run, EstimatedTextWidth, (data[0] & 4) != 0 ? 360.0 : kChartOwnWidth);
    } catch (const Error&) {
        // no chart: the reason is the error's
    }
    std::vector<StepDefinition> definitions;
    for (const Step& step : run.steps.steps) definitions.push_back(step.definition);
    const WrittenSteps written = ReadWrittenSteps(texts[inputs], definitions);
    CheckOptions options;
    options.everyStep = (data[0] & 1) != 0;
    options.reveal = (data[0] & 2) != 0;
    for (const StepVerdict& verdict : CheckSteps(run.steps, written.steps, options, separator)) {
        if (verdict.text.empty() && verdict.kind != VerdictKind::Blank) fuzz::Finding("a verdict without words");
    }
    return 0;
}
