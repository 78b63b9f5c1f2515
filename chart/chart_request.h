// The cost chart OK is asked to draw: its width, the measure of its texts,
// and the drawing itself, handed in by whoever shows the chart (the desktop
// tools and a page's chart module). OK reaches the charts only through it,
// so that a program that draws none (a page's first module) is built
// without their code. Standard C++ only.
#pragma once

#include "chart/cost_chart.h"
#include "model/input_set.h"
#include "model/number.h"
#include "model/schedule.h"

namespace tarvel {

struct ChartRequest {
    TextWidth textWidth;         // measures the chart's texts
    double width = kChartWidth;  // in pixels
    // The exercise's chart and a schedule's, as scenes: throw Error with the
    // reason where there is none.
    ChartScene (*exercise)(const InputSet& inputs, const DecimalSeparator& separator,
                           const ChartRequest& request) = nullptr;
    ChartScene (*schedule)(const ScheduleProblem& problem, const ScheduleSolution& solution,
                           const DecimalSeparator& separator, const ChartRequest& request) = nullptr;
};

// A request for the cost charts (chart/exercise_chart.h and
// chart/schedule_chart.h), `width` pixels wide, texts measured by `textWidth`.
ChartRequest CostChartRequest(TextWidth textWidth, double width = kChartWidth);

}  // namespace tarvel
