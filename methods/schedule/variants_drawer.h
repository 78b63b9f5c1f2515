// A price schedule as a drawer of a class's variants: the answer's tier
// position in turn, then orders in transit, the answer at a break, and for
// a mixed set the discount's kind and the holding's form; each variant
// clear of the other candidates and of a whole L/t0 by the margins below
// (the tests read them). Standard C++20.
#pragma once

#include "methods/variant_drawer.h"

namespace tarvel {

inline constexpr double kCostMargin = 0.005;     // the next best candidate costs more by this share
inline constexpr double kTransitMargin = 0.02;   // L/t0 from a whole number
inline constexpr double kDistinctLitres = 0.02;  // two candidates' quantities apart by more

const VariantDrawer& ScheduleDrawer();

}  // namespace tarvel
