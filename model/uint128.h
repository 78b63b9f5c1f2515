// Unsigned 128-bit integers for the software floating point: the compiler's
// unsigned __int128 where it has one, two 64-bit halves otherwise. Defining
// TARVEL_NO_INT128 forces the portable halves (the tests build both).
#pragma once

#include <bit>
#include <cstdint>

namespace tarvel::wide {

#if defined(__SIZEOF_INT128__) && !defined(TARVEL_NO_INT128)
#define TARVEL_NATIVE_INT128 1
__extension__ typedef unsigned __int128 Native128;
__extension__ typedef __int128 NativeSigned128;
#endif

// hi * 2^64 + lo.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend constexpr bool operator==(const U128&, const U128&) = default;
};

constexpr bool Less(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
constexpr bool IsZero(U128 a) { return (a.hi | a.lo) == 0; }

constexpr U128 Add(U128 a, U128 b, bool* carry = nullptr) {
    const std::uint64_t lo = a.lo + b.lo;
    const std::uint64_t lowCarry = lo < a.lo ? 1 : 0;
    const std::uint64_t hi = a.hi + b.hi + lowCarry;
    if (carry) *carry = hi < a.hi || (hi == a.hi && lowCarry != 0);
    return {hi, lo};
}

// a - b, for a >= b.
constexpr U128 Sub(U128 a, U128 b) {
    const std::uint64_t borrow = a.lo < b.lo ? 1 : 0;
    return {a.hi - b.hi - borrow, a.lo - b.lo};
}

constexpr int CountLeadingZeros(U128 a) { return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo); }

// a << n for 0 <= n < 128.
constexpr U128 ShiftLeft(U128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

// a >> n for n >= 0, with the bits shifted out ORed into the lowest bit
// ("sticky"), so that rounding still sees that they were there.
constexpr U128 ShiftRightSticky(U128 a, int n) {
    if (n == 0) return a;
    if (n >= 128) return {0, IsZero(a) ? 0u : 1u};
    U128 r;
    std::uint64_t lost;
    if (n >= 64) {
        r = {0, n == 64 ? a.hi : a.hi >> (n - 64)};
        lost = a.lo | (n == 64 ? 0 : a.hi << (128 - n));
    } else {
        r = {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
        lost = a.lo << (64 - n);
    }
    r.lo |= lost != 0 ? 1 : 0;
    return r;
}

// The full product of two 64-bit numbers.
constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef TARVEL_NATIVE_INT128
    const Native128 p = static_cast<Native128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffffu)};
#endif
}

struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (hi * 2^64 + lo) / d for hi < d, so that the quotient fits 64 bits.
inline QuotientRemainder Divide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
#if defined(TARVEL_NATIVE_INT128) && defined(__x86_64__) && defined(__GNUC__)
    // The processor's own 128-by-64 division: the quotient fits, as asked.
    std::uint64_t quotient, remainder;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d));
    return {quotient, remainder};
#elif defined(TARVEL_NATIVE_INT128)
    const Native128 n = (static_cast<Native128>(hi) << 64) | lo;
    const auto q = static_cast<std::uint64_t>(n / d);
    return {q, lo - q * d};
#else
    // Two steps of 32-bit digits on a normalized divisor (Knuth's algorithm D,
    // as "divlu" in Hacker's Delight).
    const int s = std::countl_zero(d);
    d <<= s;
    const std::uint64_t dHi = d >> 32, dLo = d & 0xffffffffu;
    const std::uint64_t nHi = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
    const std::uint64_t nLo = lo << s;
    const std::uint64_t n1 = nLo >> 32, n0 = nLo & 0xffffffffu;

    std::uint64_t q1 = nHi / dHi, r = nHi - q1 * dHi;
    while (q1 >> 32 != 0 || q1 * dLo > ((r << 32) | n1)) {
        --q1;
        r += dHi;
        if (r >> 32 != 0) break;
    }
    const std::uint64_t n21 = (nHi << 32) + n1 - q1 * d;

    std::uint64_t q0 = n21 / dHi;
    r = n21 - q0 * dHi;
    while (q0 >> 32 != 0 || q0 * dLo > ((r << 32) | n0)) {
        --q0;
        r += dHi;
        if (r >> 32 != 0) break;
    }
    const std::uint64_t remainder = ((n21 << 32) + n0 - q0 * d) >> s;
    return {(q1 << 32) | q0, remainder};
#endif
}

}  // namespace tarvel::wide
