// The 80-bit extended format of the x87 unit, in software.
//
// Every intermediate value of the model carries a 64-bit significand. This
// type gives exactly the x87's results (15-bit exponent, explicit integer
// bit, subnormals, round to nearest with ties to even) with integer
// arithmetic only, so the same bits come out on x86-64, arm64 and
// WebAssembly, whatever their long double is and whatever the floating-point
// environment says.
//
// The operators are IEEE 754 operations: an overflow gives an infinity, an
// invalid operation the x87's default NaN. The checked operations of
// namespace ext below turn those into the program's errors.
#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

#include "model/error.h"

namespace tarvel {

class Extended {
public:
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxExponent = 0x7fff;  // infinities and NaNs

    constexpr Extended() = default;  // +0
    // Exact: every 64-bit integer and every double is an extended value.
    template <std::integral T>
    constexpr Extended(T value) : Extended(FromInteger(value < 0, Magnitude(value))) {}
    Extended(double value);

    // The x87 encoding: sign and biased exponent (bit 15 the sign), and the
    // significand with its explicit integer bit.
    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        Extended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    // significand * 2^exponent, rounded once (exact for a significand that fits).
    static Extended Scaled(std::uint64_t significand, int exponent);
    static Extended Infinity(bool negative = false) { return FromBits(Top(negative), kIntegerBit); }
    // The x87's "real indefinite", the result of every invalid operation.
    static Extended DefaultNaN() { return FromBits(0xffff, 0xc000'0000'0000'0000); }

    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr std::uint16_t BiasedExponent() const { return signExponent_ & kMaxExponent; }
    constexpr bool IsNegative() const { return (signExponent_ & 0x8000) != 0; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    constexpr bool IsNaN() const { return BiasedExponent() == kMaxExponent && (significand_ << 1) != 0; }
    constexpr bool IsInfinite() const { return BiasedExponent() == kMaxExponent && (significand_ << 1) == 0; }
    constexpr bool IsFinite() const { return BiasedExponent() != kMaxExponent; }

    constexpr Extended operator-() const { return FromBits(signExponent_ ^ 0x8000, significand_); }
    constexpr Extended Abs() const { return FromBits(signExponent_ & kMaxExponent, significand_); }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    // IEEE comparison: -0 equals +0, a NaN is unordered.
    friend std::partial_ordering operator<=>(Extended a, Extended b);
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

    // The square root, rounded once; the root of a negative number is NaN.
    Extended Sqrt() const;
    // Rounded to the nearest double (ties to even), to an infinity when too large.
    double ToDouble() const;
    // Rounded to the nearest integer (ties to even), if that is a 64-bit
    // signed integer; nothing otherwise (the x87 calls it invalid).
    std::optional<std::int64_t> ToInt64() const;

private:
    static constexpr std::uint64_t kIntegerBit = 0x8000'0000'0000'0000;

    static constexpr std::uint16_t Top(bool negative) { return negative ? 0xffff : kMaxExponent; }

    template <std::integral T>
    static constexpr std::uint64_t Magnitude(T value) {
        if constexpr (std::signed_integral<T>) {
            const auto wide = static_cast<std::int64_t>(value);
            return wide < 0 ? ~static_cast<std::uint64_t>(wide) + 1 : static_cast<std::uint64_t>(wide);
        } else {
            return static_cast<std::uint64_t>(value);
        }
    }
    static constexpr Extended FromInteger(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0) return {};
        const int shift = std::countl_zero(magnitude);
        const auto exponent = static_cast<std::uint16_t>(kBias + 63 - shift);
        return FromBits(static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0)), magnitude << shift);
    }

    std::uint16_t signExponent_ = 0;
    std::uint64_t significand_ = 0;
};

// The checked operations of the model: each rounds once and raises the
// program's Error at the operation that divides by zero, is invalid or
// overflows. Underflow and inexact results pass silently.
namespace ext {

[[noreturn]] inline void Fail(const char* message) { throw Error(message); }

// Operands are always finite: every value comes from ParseNumber (which
// rejects non-finite values) or from an earlier checked operation.
inline Extended CheckResult(Extended r) {
    if (r.IsNaN()) Fail(kInvalidOperation);
    if (r.IsInfinite()) Fail(kOverflow);
    return r;
}

inline Extended Add(Extended a, Extended b) { return CheckResult(a + b); }
inline Extended Sub(Extended a, Extended b) { return CheckResult(a - b); }
inline Extended Mul(Extended a, Extended b) { return CheckResult(a * b); }

inline Extended Div(Extended a, Extended b) {
    if (b.IsZero()) Fail(a.IsZero() ? kInvalidOperation : kDivisionByZero);
    return CheckResult(a / b);
}

inline Extended Sqrt(Extended a) {
    if (a < 0) Fail(kInvalidOperation);  // sqrt(-0) is -0, as IEEE 754 says
    return a.Sqrt();
}

// Rounds to the 53-bit significand of a double; too large a value overflows.
inline double ToDouble(Extended a) {
    const double d = a.ToDouble();
    if (std::isinf(d)) Fail(kOverflow);
    return d;
}

// Rounds to the nearest 64-bit signed integer, ties to even; a value outside
// that range is an invalid operation.
inline std::int64_t RoundToInt64(Extended a) {
    const auto r = a.ToInt64();
    if (!r) Fail(kInvalidOperation);
    return *r;
}

}  // namespace ext
}  // namespace tarvel
