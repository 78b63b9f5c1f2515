// The EOQ family solved once into a solved run: the answer's numbers, its
// lines, the working, the steps and the chart.
#include "methods/eoq/eoq.h"

namespace tarvel {

SolvedRun SolveEoq(const MethodValues& values, const DecimalSeparator& separator) {
    const EoqProblem problem = EoqProblemOf(values);
    const EoqSolution s = SolveEoqProblem(problem);
    SolvedRun run;
    run.method = "eoq";
    run.values = values;
    const auto number = [&](std::string_view name, std::optional<double> value) {
        run.numbers.push_back({name, value, value ? FormatNumber(Extended(*value), separator) : std::string()});
    };
    number("orderQuantity", s.quantity);
    number("cycleLength", s.cycleDays);
    number("maxStock", s.maxStock);
    number("maxShortage", s.shortage);
    number("runTime", s.runDays);
    number("costPerPeriod", s.cost);
    number("ordersInTransit", static_cast<double>(s.ordersInTransit));
    number("effectiveLeadTime", s.effectiveLeadDays);
    number("reorderPoint", s.reorderPoint);
    run.steps = EoqSolvedSteps(problem);
    run.answer = EoqAnswerLines(problem, s, separator);
    run.working = EoqWorkingLines(problem, run.steps.steps, s, separator);
    run.chart = [problem, s, separator](const TextWidth& width) { return EoqChart(problem, s, separator, width); };
    return run;
}

}  // namespace tarvel
