// A price schedule from arbitrary texts (the tiers, D, K, L, h or a rate,
// either discount): an answer or the program's error, never a crash or a
// hang; an answer is an order in its tier, at a positive cost, with the
// report, the working and the chart drawn from it.
#include <cmath>
#include <cstdint>
#include <string>

#include "chart/schedule_chart.h"
#include "fuzz_input.h"
#include "model/error.h"
#include "model/schedule.h"
#include "report/schedule_report.h"

using namespace tarvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const DecimalSeparator separator = fuzz::DecimalSeparatorFrom(data[0]);
    const auto texts = fuzz::Texts(data + 1, size - 1, 5);
    ScheduleTexts problemTexts{texts[1],
                               texts[2],
                               texts[3],
                               texts[4],
                               (data[0] & 0x40) != 0,
                               (data[0] & 0x80) ? DiscountKind::Incremental : DiscountKind::AllUnits,
                               texts[0],
                               {},
                               {}};
    ScheduleProblem problem;
    ScheduleSolution solution;
    try {
        problem = ReadScheduleProblem(problemTexts, separator);
        solution = SolveSchedule(problem);
    } catch (const Error&) {
        return 0;
    }
    const Candidate& chosen = solution.Chosen();
    if (chosen.tier >= solution.tiers.size()) fuzz::Finding("the chosen tier is not one of the schedule's");
    const TierWorking& tier = solution.tiers[chosen.tier];
    if (!(chosen.quantity >= tier.from) || (tier.to && !(chosen.quantity < *tier.to))) {
        fuzz::Finding("the order lies outside its tier");
    }
    // A positive cost below the double range rounds to 0.
    if (!(chosen.cost.total >= 0) || !std::isfinite(chosen.cost.total)) {
        fuzz::Finding("a negative or endless daily cost");
    }
    for (const Candidate& c : solution.candidates) {
        if (c.cost.total < chosen.cost.total) fuzz::Finding("a cheaper candidate was not chosen");
    }
    if (!(solution.reorderPoint >= 0)) fuzz::Finding("a negative reorder point");
    AnswerOf(problem, solution, separator);
    ScheduleStatement(problem, separator);
    ScheduleWorkingLines(ScheduleWorkingOf(problem, solution, separator));
    try {
        ScheduleChart(problem, solution, separator).Scene(EstimatedTextWidth);
    } catch (const Error&) {
        // no chart: the reason is the error's
    }
    return 0;
}
