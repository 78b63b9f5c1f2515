// What both EOQ modules (the page's, eoq_page.cpp, and its chart's,
// eoq_chart_page.cpp) read alike: the fields' texts and the unit controls'
// into a problem of the method, solved.
#pragma once

#include <emscripten/val.h>

#include <optional>
#include <string>

#include "methods/methods.h"
#include "model/number.h"

namespace tarvel {

// The problem of `texts` (the fields' texts by symbol; those left out
// absent) in `units` (the unit controls' texts, page::UnitTextsFrom) read
// and solved; throws Error with the first refusal, `field` set to the unit's
// control where a fault of the units is it.
SolvedRun SolveEoqTexts(const Method& method, const emscripten::val& texts, const emscripten::val& units,
                        const DecimalSeparator& separator, std::optional<std::string>& field);

}  // namespace tarvel
