// The window's one break as a drawer of a class's variants: q's zones in
// turn (the key's «Зона»). A candidate is clear where q lies more than 5 %
// from ym and from Q, ym rounded to the hundredth keeps q's zone, (y - R)/D
// lies more than 0,1 from a half and R is below y by more than 0,6 of a
// day's demand (so that t is a day at least): the margins below, which the
// tests read. Standard C++20.
#pragma once

#include "methods/variant_drawer.h"

namespace tarvel {

inline constexpr double kBranchMargin = 0.05;  // q from ym and from Q, a share of each
inline constexpr double kHalfDayMargin = 0.1;  // (y - R)/D from a half
inline constexpr double kShortestDays = 0.6;   // (y - R)/D: t is a day at least

const VariantDrawer& PriceBreakDrawer();

}  // namespace tarvel
