// What an exercise's OK gives, whichever method answers it: the text
// area's lines, the message of an error and where it arose, the answer's
// numbers, the working and the cost chart. The window's OK and a price
// schedule's answer both give it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart_request.h"
#include "report/report.h"
#include "report/schedule_report.h"

namespace tarvel {

// What OK asks for besides the text area.
struct OkRequest {
    // The text area's lines; without them the answer alone (a key's: a
    // grading shows no report), and the window's without its own lines too.
    bool lines = true;
    bool working = false;               // the working behind the answer
    std::optional<ChartRequest> chart;  // the cost chart (CostChartRequest); none: no chart
};

// The answer alone: no lines, no working, no chart.
inline OkRequest AnswerAlone() { return OkRequest{.lines = false, .working = false, .chart = std::nullopt}; }

// What OK gives.
struct OkResult {
    std::vector<std::string> lines;             // the text area's new lines (those written before an error stay)
    std::optional<std::string> error;           // the message to show, where OK failed
    std::optional<std::string> errorAt;         // the field it could not read, or the quantity that failed
    Answer answer;                              // the answer, as far as the report got
    std::vector<std::string> working;           // "ХОД РЕШЕНИЯ" and a line a step, when asked for
    std::optional<ScheduleWorkingParts> parts;  // a schedule's working in its parts, when asked for
    std::optional<ChartScene> chart;            // the cost chart, when asked for and there is one...
    std::optional<std::string> chartReason;     // ... or why there is none, as raised ("графика нет: ...")
};

}  // namespace tarvel
