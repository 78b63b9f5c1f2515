// Bit-exact comparison of extended values, for the tests and fuzz targets
// (Extended's own == compares values: 0 equals -0 there).
#pragma once

#include "model/extended.h"

namespace tarvel::testing {

inline bool SameBits(Extended a, Extended b) {
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

}  // namespace tarvel::testing
