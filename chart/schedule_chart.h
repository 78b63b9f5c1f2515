// A price schedule as a cost chart: a curve a tier (for a few tiers), the
// cost paid in bold, the tiers shaded and numbered, each break marked.
// Standard C++ only.
#pragma once

#include "chart/cost_chart.h"
#include "model/number.h"
#include "model/schedule.h"

namespace tarvel {

// Computes every cost the chart shows; throws Error with the reason where
// one cannot be computed. `width` as CostChart's.
CostChart ScheduleChart(const ScheduleProblem& problem, const ScheduleSolution& solution,
                        const DecimalSeparator& separator, double width = kChartWidth);

}  // namespace tarvel
