#include "form/schedule_run.h"

#include <utility>

#include "chart/schedule_chart_scene.h"
#include "model/error.h"

namespace tarvel {

ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleRequest& request) {
    ScheduleTexts texts;
    texts.demand = window.Text(Field::Label_D);
    texts.orderCost = window.Text(Field::Label_K);
    texts.leadTime = window.Text(Field::Label_L);
    texts.holdingIsRate = request.holdingRate.has_value();
    texts.holding = request.holdingRate ? *request.holdingRate : window.Text(Field::Label_h);
    texts.discount = request.discount;
    texts.tiers = request.tiers;
    return texts;
}

ScheduleResult AnswerSchedule(const WindowCore& window, const ScheduleRequest& request) {
    const DecimalSeparator& separator = window.Separator();
    ScheduleResult result;
    result.answer.kind = AnswerKind::Schedule;
    std::optional<ScheduleProblem> problem;
    std::optional<ScheduleSolution> solution;
    if (const auto fault = RaisedFault([&] {
            problem = ReadScheduleProblem(ScheduleTextsOf(window, request), separator);
            const bool full = request.working || request.chartTextWidth;  // both show every tier
            solution = SolveSchedule(*problem, full ? Working::Full : Working::AnswerOnly);
        })) {
        result.error = fault->message;
        if (!fault->where.empty()) result.errorAt = fault->where;
    }
    if (result.error) {
        if (request.chartTextWidth) result.chartReason = "графика нет: " + *result.error;
        return result;
    }
    result.answer = AnswerOf(*problem, *solution, separator);
    result.lines = ScheduleStatement(*problem, separator);
    result.lines.emplace_back("");
    result.lines.emplace_back("ОТВЕТ");
    result.lines.insert(result.lines.end(), result.answer.lines.begin(), result.answer.lines.end());
    if (request.working) {
        result.working = ScheduleWorking(*problem, *solution, separator);
        result.rows = TierRows(*problem, *solution, separator);
    }
    if (request.chartTextWidth) {
        result.chartReason = RaisedMessage([&] {
            result.chart =
                ScheduleChart(*problem, *solution, separator, request.chartWidth).Scene(request.chartTextWidth);
        });
    }
    return result;
}

std::optional<std::string> ScheduleRun::FirstError() const {
    if (!ruleErrors.empty()) return ruleErrors.front();
    return result.error;
}

ScheduleRun RunSchedule(const DecimalSeparator& separator, const Assignments& assignments,
                        const ScheduleRequest& request) {
    AppliedVariant variant = ApplyVariant(separator, assignments);
    ScheduleRun run{std::move(variant.window), std::move(variant.ruleErrors), {}};
    run.result = AnswerSchedule(run.window, request);
    return run;
}

}  // namespace tarvel
