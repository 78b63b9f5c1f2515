// Checked arithmetic with a 64-bit significand.
//
// Every intermediate value of the model is an 80-bit long double. Each
// operation here performs one rounding (to nearest, ties to even) and checks
// its operands and result, so that a division by zero, an invalid operation
// or an overflow raises its Error at the operation that causes it.
// Underflow, denormals and inexact results pass silently.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "error.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "Tarvel computes with the x87 80-bit extended format: long double must "
              "have a 64-bit significand (build for x86 or x86-64 with GCC or Clang)");

namespace tarvel {

using Extended = long double;

namespace ext {

[[noreturn]] inline void Fail(const char* message) { throw Error(message); }

// Operands are always finite: every value comes from ParseNumber (which
// rejects non-finite values) or from an earlier checked operation.
inline Extended CheckResult(Extended r) {
    if (std::isnan(r)) Fail(kInvalidOperation);
    if (std::isinf(r)) Fail(kOverflow);
    return r;
}

inline Extended Add(Extended a, Extended b) { return CheckResult(a + b); }
inline Extended Sub(Extended a, Extended b) { return CheckResult(a - b); }
inline Extended Mul(Extended a, Extended b) { return CheckResult(a * b); }

inline Extended Div(Extended a, Extended b) {
    if (b == 0) Fail(a == 0 ? kInvalidOperation : kDivisionByZero);
    return CheckResult(a / b);
}

inline Extended Sqrt(Extended a) {
    if (a < 0) Fail(kInvalidOperation);  // sqrt(-0) is -0, as IEEE 754 says
    return std::sqrt(a);
}

// Rounds to the 53-bit significand of a double; too large a value overflows.
inline double ToDouble(Extended a) {
    const double d = static_cast<double>(a);
    if (std::isinf(d)) Fail(kOverflow);
    return d;
}

// Rounds to the nearest 64-bit signed integer, ties to even; a value outside
// that range is an invalid operation.
inline std::int64_t RoundToInt64(Extended a) {
    constexpr Extended kLimit = 9223372036854775808.0L;  // 2^63
    const Extended r = std::nearbyint(a);
    if (!(r >= -kLimit && r < kLimit)) Fail(kInvalidOperation);
    return static_cast<std::int64_t>(r);
}

}  // namespace ext
}  // namespace tarvel
