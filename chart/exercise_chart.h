// The window's exercise as a cost chart: its two tiers (the full price to
// q, the discounted from q), the zones shaded and the markers at ym, q and
// Q. Standard C++ only.
#pragma once

#include "chart/cost_chart.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

// Computes every cost the chart shows, from the fields' texts by the
// model's operations. Throws Error with the reason when there is no chart
// for them: D, h or K not above zero, or the model failing before the
// quantity to order is known. `width` as CostChart's.
CostChart ExerciseChart(const InputSet& inputs, const DecimalSeparator& separator, double width = kChartWidth);

}  // namespace tarvel
