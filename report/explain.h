// The working behind the answer, step by step, as a student computes it.
#pragma once

#include "model/input_set.h"
#include "model/number.h"
#include "report/report.h"

namespace tarvel {

// Appends the heading "ХОД РЕШЕНИЯ" and one line a step:
// D; ym; TCU1; the zone limit's equation and roots; the zones with q among
// them; y, R and t; the daily cost at y: the model's working record
// (PriceBreakWorking), formatted. A step that failed shows its error, and
// the steps that need its result are left out. Never throws Error.
void WriteExplanation(const InputSet& inputs, const DecimalSeparator& separator, LineSink& sink);

}  // namespace tarvel
