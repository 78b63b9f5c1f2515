// The x87 unit as the reference for the software extended arithmetic: the
// same encoding, so a value crosses by its ten bytes. x86 and x86-64 only.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "model/extended.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the reference is the x87 80-bit format");

namespace tarvel::testing::x87 {

inline long double ToHardware(Extended x) {
    long double h = 0;
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signExponent = x.SignExponent();
    std::memcpy(&h, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&h) + 8, &signExponent, 2);
    return h;
}

inline Extended FromHardware(long double h) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &h, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&h) + 8, 2);
    return Extended::FromBits(signExponent, significand);
}

// The hardware's operations, as the model used them before it had its own.
inline Extended Add(Extended a, Extended b) { return FromHardware(ToHardware(a) + ToHardware(b)); }
inline Extended Sub(Extended a, Extended b) { return FromHardware(ToHardware(a) - ToHardware(b)); }
inline Extended Mul(Extended a, Extended b) { return FromHardware(ToHardware(a) * ToHardware(b)); }
inline Extended Div(Extended a, Extended b) { return FromHardware(ToHardware(a) / ToHardware(b)); }
inline Extended Sqrt(Extended a) { return FromHardware(std::sqrt(ToHardware(a))); }
inline double ToDouble(Extended a) { return static_cast<double>(ToHardware(a)); }
inline std::optional<std::int64_t> ToInt64(Extended a) {
    const long double r = std::nearbyint(ToHardware(a));
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) return std::nullopt;
    return static_cast<std::int64_t>(r);
}
// -1, 0, 1, or 2 for unordered.
inline int Compare(Extended a, Extended b) {
    const long double x = ToHardware(a), y = ToHardware(b);
    return x < y ? -1 : x > y ? 1 : x == y ? 0 : 2;
}

}  // namespace tarvel::testing::x87
