/*
 * Builds a request whose two functions each construct a chart at the given width, then turn it
 * into a scene with the given text measure.
 */
#include "chart/chart_request.h"

#include <utility>

#include "chart/exercise_chart.h"
#include "chart/schedule_chart.h"

namespace tarvel {

ChartRequest CostChartRequest(TextWidth textWidth, double width) {
    ChartRequest request;
    request.textWidth = std::move(textWidth);
    request.width = width;
    // Must capture nothing to convert to the plain function pointer, so width and text measure
    // come from `r` at each call.
    request.exercise = [](const InputSet& inputs, const DecimalSeparator& separator, const ChartRequest& r) {
        return ExerciseChart(inputs, separator, r.width).Scene(r.textWidth);
    };
    request.schedule = [](const ScheduleProblem& problem, const ScheduleSolution& solution,
                          const DecimalSeparator& separator, const ChartRequest& r) {
        return ScheduleChart(problem, solution, separator, r.width).Scene(r.textWidth);
    };
    return request;
}

}  // namespace tarvel
