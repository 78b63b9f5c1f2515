#include "answer/schedule_answer.h"

#include <utility>

#include "model/error.h"

namespace tarvel {

OkResult AnswerSchedule(const ScheduleTexts& texts, const DecimalSeparator& separator, const OkRequest& request) {
    OkResult result;
    result.answer.kind = ExerciseKind::Schedule;
    std::optional<ScheduleProblem> problem;
    std::optional<ScheduleSolution> solution;
    if (const auto fault = RaisedFault([&] {
            problem = ReadScheduleProblem(texts, separator);
            const bool full = request.working || request.chart;  // both show every tier
            solution = SolveSchedule(*problem, full ? Working::Full : Working::AnswerOnly);
        })) {
        result.error = fault->message;
        if (!fault->where.empty()) result.errorAt = fault->where;
    }
    if (result.error) {
        if (request.chart) result.chartReason = "графика нет: " + *result.error;
        return result;
    }
    result.answer = AnswerOf(*problem, *solution, separator);
    if (request.lines) {
        LineList report;
        for (const std::string& line : ScheduleStatement(*problem, separator)) report.Append(line);
        WriteAnswerHeading(report);
        for (const std::string& line : result.answer.lines) report.Append(line);
        result.lines = std::move(report.lines);
    }
    if (request.working) {
        result.parts = ScheduleWorkingOf(*problem, *solution, separator);
        result.working = ScheduleWorkingLines(*result.parts);
    }
    if (request.chart) {
        result.chartReason = RaisedMessage(
            [&] { result.chart = request.chart->schedule(*problem, *solution, separator, *request.chart); });
    }
    return result;
}

}  // namespace tarvel
