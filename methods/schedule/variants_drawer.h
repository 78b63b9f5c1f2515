// A price schedule as a drawer of a class's variants: the answer's tier
// position in turn, then orders in transit, the answer at a break, and for
// a mixed set the discount's kind and the holding's form. A candidate is
// clear where its best candidate costs more than 0,5 % less than the next
// best and their quantities lie apart beyond the card's rounding, y
// rounded to the hundredth stays in its tier, L/t0 lies more than 2 % from
// a whole number, and no tie or clamping decided it: the margins below,
// which the tests read. A case no draw reaches in 4000 tries (a narrow
// range of tiers) is given up for the answer at its EOQ, then, after 8000,
// for the other side of t0. Standard C++20.
#pragma once

#include "methods/variant_drawer.h"

namespace tarvel {

inline constexpr double kCostMargin = 0.005;     // the next best candidate costs more by this share
inline constexpr double kTransitMargin = 0.02;   // L/t0 from a whole number
inline constexpr double kDistinctLitres = 0.02;  // two candidates' quantities apart by more

const VariantDrawer& ScheduleDrawer();

}  // namespace tarvel
