// The window's one break as a drawer of a class's variants: q's zones in
// turn, each variant clear of the zones' limits and of its rounding's
// boundaries by the margins below (the tests read them). Standard C++20.
#pragma once

#include "methods/variant_drawer.h"

namespace tarvel {

inline constexpr double kBranchMargin = 0.05;  // q from ym and from Q, a share of each
inline constexpr double kHalfDayMargin = 0.1;  // (y - R)/D from a half
inline constexpr double kShortestDays = 0.6;   // (y - R)/D: t is a day at least

const VariantDrawer& PriceBreakDrawer();

}  // namespace tarvel
