// The EOQ family solved once into a solved run: the answer's numbers, its
// lines, the working, the steps and the chart.
#include <iterator>

#include "methods/eoq/eoq.h"

namespace tarvel {

namespace {

// Carries read values through to a finished run: they become a problem, the problem is solved, and
// the numbers, steps and lines are all made from that one problem. These names are paired by
// position with the array in SolveEoq, whose static_assert catches a differing count but not a
// differing order.
constexpr std::string_view kNumbers[] = {"orderQuantity",   "cycleLength",       "maxStock",
                                         "maxShortage",     "runTime",           "costPerPeriod",
                                         "ordersInTransit", "effectiveLeadTime", "reorderPoint"};

}  // namespace

std::span<const std::string_view> EoqNumbers() { return kNumbers; }

SolvedRun SolveEoq(const MethodValues& values, const DecimalSeparator& separator) {
    const EoqProblem problem = EoqProblemOf(values, separator);
    const EoqSolution s = SolveEoqProblem(problem);
    SolvedRun run;
    run.method = "eoq";
    run.values = values;
    // Times are taken in working days, not periods. Only runDays can be absent, where nothing is
    // produced.
    const std::optional<double> numbers[] = {s.quantity,
                                             s.cycleDays,
                                             s.maxStock,
                                             s.shortage,
                                             s.runDays,
                                             s.cost,
                                             static_cast<double>(s.ordersInTransit),
                                             s.effectiveLeadDays,
                                             s.reorderPoint};
    static_assert(std::size(numbers) == std::size(kNumbers));
    for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
        // An absent number keeps its entry, with an empty text, so the positions are the same in
        // every case.
        run.numbers.push_back(
            {kNumbers[i], numbers[i], numbers[i] ? FormatNumber(Extended(*numbers[i]), separator) : std::string()});
    }
    run.steps = EoqSolvedSteps(problem);
    run.answer = EoqAnswerLines(problem, s, separator);
    // Needs run.steps, so it comes after they are filled.
    run.working = EoqWorkingLines(problem, run.steps, s, separator);
    run.separator = separator;
    return run;
}

}  // namespace tarvel
