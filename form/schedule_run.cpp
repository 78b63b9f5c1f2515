/*
 * Answers a price schedule from the window's texts combined with the schedule's own terms.
 * AnswerSchedule gathers the texts through ScheduleTextsOf, reads and solves the problem, and then
 * builds the report, the working and the chart from that one solution. A fault while reading or
 * solving ends the run early, with the error in the result. StartTiers and StartHoldingRate supply
 * starting texts and parse nothing.
 */
#include "form/schedule_run.h"

#include <utility>

#include "chart/schedule_chart.h"
#include "model/error.h"

namespace tarvel {

std::vector<std::pair<std::string, std::string>> StartTiers(const WindowCore& window) {
    return {{"0", window.Text(Field::Label_c1)}, {window.Text(Field::Label_q), window.Text(Field::Label_c2)}};
}

// With a comma separator this is "0,01", so the text reads back under the same separator.
std::string StartHoldingRate(const DecimalSeparator& separator) { return "0" + separator.Text() + "01"; }

ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleTerms& terms) {
    ScheduleTexts texts;
    texts.demand = window.Text(Field::Label_D);
    texts.orderCost = window.Text(Field::Label_K);
    texts.leadTime = window.Text(Field::Label_L);
    texts.holdingIsRate = terms.holdingRate.has_value();
    // A rate in the terms takes the place of Label_h, whose text is then not consulted;
    // holdingIsRate tells the reader which of the two it got.
    texts.holding = terms.holdingRate ? *terms.holdingRate : window.Text(Field::Label_h);
    texts.discount = terms.discount;
    texts.tiers = terms.tiers;
    return texts;
}

OkResult AnswerSchedule(const WindowCore& window, const ScheduleTerms& terms, const OkRequest& request) {
    const DecimalSeparator& separator = window.Separator();
    OkResult result;
    // Set before anything can fail, so a failed result is still marked as a schedule's.
    result.answer.kind = AnswerKind::Schedule;
    // Declared outside the lambda to outlive it. Both hold values once the error return below is
    // passed, which the later dereferences rely on.
    std::optional<ScheduleProblem> problem;
    std::optional<ScheduleSolution> solution;
    if (const auto fault = RaisedFault([&] {
            problem = ReadScheduleProblem(ScheduleTextsOf(window, terms), separator);
            const bool full = request.working || request.chartTextWidth;  // both show every tier
            solution = SolveSchedule(*problem, full ? Working::Full : Working::AnswerOnly);
        })) {
        result.error = fault->message;
        // An empty place leaves errorAt unset instead of naming an empty field.
        if (!fault->where.empty()) result.errorAt = fault->where;
    }
    if (result.error) {
        // A caller that asked for a chart gets a reason for its absence even though drawing was
        // never tried.
        if (request.chartTextWidth) result.chartReason = "графика нет: " + *result.error;
        return result;
    }
    result.answer = AnswerOf(*problem, *solution, separator);
    LineList report;
    for (const std::string& line : ScheduleStatement(*problem, separator)) report.Append(line);
    WriteAnswerHeading(report);
    for (const std::string& line : result.answer.lines) report.Append(line);
    result.lines = std::move(report.lines);
    if (request.working) {
        result.parts = ScheduleWorkingOf(*problem, *solution, separator);
        result.working = ScheduleWorkingLines(*result.parts);
    }
    if (request.chartTextWidth) {
        // A fault in drawing becomes chartReason and leaves the answer, lines and working in
        // place.
        result.chartReason = RaisedMessage([&] {
            result.chart =
                ScheduleChart(*problem, *solution, separator, request.chartWidth).Scene(request.chartTextWidth);
        });
    }
    return result;
}

}  // namespace tarvel
