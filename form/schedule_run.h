// A price schedule answered from the window's texts: D, K, L and h as the
// window holds them after the variant's assignments (or a rate i in place
// of h), and the schedule's own text. tarvel-report --schedule, its batch
// and the schedule page run here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/cost_chart_scene.h"
#include "form/variant_run.h"
#include "model/number.h"
#include "model/schedule.h"
#include "report/report.h"
#include "report/schedule_report.h"

namespace tarvel {

struct ScheduleRequest {
    std::string tiers;  // the schedule's text ("0:3 500:2,5")
    DiscountKind discount = DiscountKind::AllUnits;
    std::optional<std::string> holdingRate;  // i's text, in place of h
    bool working = false;                    // the working behind the answer
    TextWidth chartTextWidth;                // measures the chart's texts; empty: no chart
    double chartWidth = kChartWidth;         // in pixels
};

struct ScheduleResult {
    std::vector<std::string> lines;          // the data restated, "", "ОТВЕТ" and the answer; none after an error
    std::optional<std::string> error;        // the message to show, where the data failed
    std::optional<std::string> errorAt;      // the field, "schedule" or the rate whose text failed
    Answer answer;                           // empty after an error
    std::vector<std::string> working;        // when asked for
    std::vector<TierRow> rows;               // the working's table, when asked for
    std::optional<ChartScene> chart;         // when asked for and there is an answer...
    std::optional<std::string> chartReason;  // ... or why there is no chart
};

// The texts of the problem as the window holds them.
ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleRequest& request);

// Answers the schedule on the window's texts; never throws the program's Error.
ScheduleResult AnswerSchedule(const WindowCore& window, const ScheduleRequest& request);

struct ScheduleRun {
    WindowCore window;                    // the texts after the assignments
    std::vector<std::string> ruleErrors;  // the change rules' messages, in order
    ScheduleResult result;

    // The first message shown: a rule's, or the schedule's.
    std::optional<std::string> FirstError() const;
};

ScheduleRun RunSchedule(const DecimalSeparator& separator, const Assignments& assignments,
                        const ScheduleRequest& request);

}  // namespace tarvel
