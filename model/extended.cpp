#include "model/extended.h"

#include <bit>
#include <limits>
#include <utility>

#include "model/bit_cast.h"
#include "model/uint128.h"

namespace tarvel {

using wide::U128;

namespace {

constexpr std::uint64_t kIntegerBit = 0x8000'0000'0000'0000;
constexpr std::uint64_t kQuietBit = 0x4000'0000'0000'0000;

// A finite non-zero value as significand * 2^(exponent - 63), the
// significand normalized (bit 63 set), the exponent unbounded.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked Unpack(Extended x) {
    const int biased = x.BiasedExponent();
    std::uint64_t significand = x.Significand();
    if (biased != 0) return {x.IsNegative(), biased - Extended::kBias, significand};
    // A subnormal: significand * 2^(1 - bias - 63).
    const int shift = std::countl_zero(significand);
    return {x.IsNegative(), 1 - Extended::kBias - shift, significand << shift};
}

Extended Zero(bool negative) { return negative ? -Extended() : Extended(); }

// Rounds m * 2^(exponent - 127), m with bit 127 set, to the format: to
// nearest with ties to even, at the precision of a subnormal where the
// value is that small, to an infinity where it is too large.
Extended RoundPack(bool negative, int exponent, U128 m) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    int biased = exponent + Extended::kBias;
    if (biased >= Extended::kMaxExponent) return Extended::Infinity(negative);
    if (biased < 1) {
        m = wide::ShiftRightSticky(m, 1 - biased > 128 ? 128 : 1 - biased);
        biased = 0;
    }
    std::uint64_t significand = m.hi;
    const std::uint64_t rest = m.lo;
    if (rest > kIntegerBit || (rest == kIntegerBit && (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {  // carried out of the top: the next binade
            significand = kIntegerBit;
            if (++biased == Extended::kMaxExponent) return Extended::Infinity(negative);
        } else if (biased == 0 && (significand & kIntegerBit) != 0) {
            biased = 1;  // a subnormal rounded up to the smallest normal number
        }
    }
    if (significand == 0) return Zero(negative);
    return Extended::FromBits(static_cast<std::uint16_t>(sign | biased), significand);
}

// The x87's choice among NaN operands: the one with the larger significand,
// made quiet.
Extended PropagateNaN(Extended a, Extended b) {
    Extended nan = a;
    if (!a.IsNaN() || (b.IsNaN() && b.Significand() > a.Significand())) nan = b;
    return Extended::FromBits(nan.SignExponent(), nan.Significand() | kQuietBit);
}

// sig / 2^shift rounded to nearest, ties to even.
std::uint64_t RoundShift(std::uint64_t significand, int shift) {
    if (shift == 0) return significand;
    if (shift > 64) return 0;
    const std::uint64_t quotient = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift == 64 ? significand : significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return rest > half || (rest == half && (quotient & 1) != 0) ? quotient + 1 : quotient;
}

}  // namespace

Extended::Extended(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & 0x000f'ffff'ffff'ffff;
    if (biased == 0x7ff) {
        *this = fraction == 0 ? Infinity(negative) : FromBits(Top(negative), kIntegerBit | (fraction << 11));
        return;
    }
    if (biased == 0 && fraction == 0) {
        *this = Zero(negative);
        return;
    }
    // Every double, subnormal ones too, is a normal extended number.
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1023 - 52;
    *this = Scaled(significand, exponent);
    if (negative) *this = -*this;
}

Extended Extended::Scaled(std::uint64_t significand, int exponent) {
    if (significand == 0) return {};
    const int shift = std::countl_zero(significand);
    return RoundPack(false, exponent + 63 - shift, U128{significand << shift, 0});
}

Extended operator+(Extended a, Extended b) {
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        if (a.IsInfinite() && b.IsInfinite() && a.IsNegative() != b.IsNegative()) return Extended::DefaultNaN();
        return a.IsInfinite() ? a : b;
    }
    if (a.IsZero()) return b.IsZero() ? Zero(a.IsNegative() && b.IsNegative()) : b;
    if (b.IsZero()) return a;

    Unpacked x = Unpack(a), y = Unpack(b);
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) std::swap(x, y);
    const int distance = x.exponent - y.exponent;
    const U128 mx{x.significand, 0};
    const U128 my = wide::ShiftRightSticky(U128{y.significand, 0}, distance > 128 ? 128 : distance);
    if (x.negative == y.negative) {
        bool carry = false;
        U128 sum = wide::Add(mx, my, &carry);
        int exponent = x.exponent;
        if (carry) {
            sum = wide::ShiftRightSticky(sum, 1);
            sum.hi |= kIntegerBit;
            ++exponent;
        }
        return RoundPack(x.negative, exponent, sum);
    }
    const U128 difference = wide::Sub(mx, my);
    if (wide::IsZero(difference)) return {};  // x - x is +0 when rounding to nearest
    const int shift = wide::CountLeadingZeros(difference);
    return RoundPack(x.negative, x.exponent - shift, wide::ShiftLeft(difference, shift));
}

Extended operator-(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    return a + -b;
}

Extended operator*(Extended a, Extended b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        if (a.IsZero() || b.IsZero()) return Extended::DefaultNaN();  // infinity times zero
        return Extended::Infinity(negative);
    }
    if (a.IsZero() || b.IsZero()) return Zero(negative);

    const Unpacked x = Unpack(a), y = Unpack(b);
    U128 product = wide::Multiply(x.significand, y.significand);  // in [2^126, 2^128)
    int exponent = x.exponent + y.exponent;
    if ((product.hi & kIntegerBit) != 0) {
        ++exponent;
    } else {
        product = wide::ShiftLeft(product, 1);
    }
    return RoundPack(negative, exponent, product);
}

Extended operator/(Extended a, Extended b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
        if (a.IsInfinite() && b.IsInfinite()) return Extended::DefaultNaN();
        return a.IsInfinite() ? Extended::Infinity(negative) : Zero(negative);
    }
    if (b.IsZero()) return a.IsZero() ? Extended::DefaultNaN() : Extended::Infinity(negative);
    if (a.IsZero()) return Zero(negative);

    const Unpacked x = Unpack(a), y = Unpack(b);
    U128 quotient;
    int exponent;
    if (x.significand >= y.significand) {
        // x/y in [1, 2): 2^64 + q, then the rest of the remainder as sticky.
        const auto [q, r] = wide::Divide(x.significand - y.significand, 0, y.significand);
        quotient = {kIntegerBit | (q >> 1), (q << 63) | (r != 0 ? 1 : 0)};
        exponent = x.exponent - y.exponent;
    } else {
        // x/y in (1/2, 1): q has 64 bits; the remainder decides the next bit
        // (2r >= y) and whether anything follows it.
        const auto [q, r] = wide::Divide(x.significand, 0, y.significand);
        const bool roundBit = r >= y.significand - r;
        const bool rest = roundBit ? r != y.significand - r : r != 0;
        quotient = {q, (roundBit ? kIntegerBit : 0) | (rest ? 1 : 0)};
        exponent = x.exponent - y.exponent - 1;
    }
    return RoundPack(negative, exponent, quotient);
}

std::partial_ordering operator<=>(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.IsNegative() != b.IsNegative()) {
        return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Same sign: the encodings order as the magnitudes do.
    const auto magnitude = [](Extended x) { return U128{x.BiasedExponent(), x.Significand()}; };
    const U128 ma = magnitude(a), mb = magnitude(b);
    if (ma == mb) return std::partial_ordering::equivalent;
    const bool smaller = wide::Less(ma, mb) != a.IsNegative();
    return smaller ? std::partial_ordering::less : std::partial_ordering::greater;
}

Extended Extended::Sqrt() const {
    if (IsNaN()) return PropagateNaN(*this, *this);
    if (IsZero()) return *this;
    if (IsNegative()) return DefaultNaN();
    if (IsInfinite()) return *this;

    // The value is m * 2^e with e even and m of 64 or 65 bits; the root of
    // m * 2^68, digit by digit in base 4, has 66 or 67 bits: 64, a rounding
    // bit and one more, and the remainder says whether anything follows.
    const Unpacked x = Unpack(*this);
    int e = x.exponent - 63;
    U128 m{0, x.significand};
    if ((e & 1) != 0) {
        m = wide::ShiftLeft(m, 1);
        --e;
    }
    // Pairs 66 down to 35 (bits 65 to 2 of m): while the root is below 2^32
    // its remainder fits 64 bits.
    std::uint64_t root = 0;
    std::uint64_t remainder = 0;
    for (int position = 64; position >= 2; position -= 2) {
        const std::uint64_t bits = (position >= 64 ? m.hi >> (position - 64) : m.lo >> position) & 3;
        remainder = (remainder << 2) | bits;
        const std::uint64_t trial = (root << 2) | 1;
        root <<= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root |= 1;
        }
    }
    // The other 35 digits at once (Karatsuba's square root step): with A the
    // bits of m taken so far, root^2 + remainder = A, and B the last pair
    // moved to its place, sqrt(m * 2^68) = root * 2^35 + q where q is the
    // largest with 2 * root * q * 2^35 + q^2 <= remainder * 2^70 + B. The
    // quotient below overestimates q by a few at most.
    U128 wideRoot, wideRemainder;
#ifdef TARVEL_NATIVE_INT128
    using Signed128 = wide::NativeSigned128;
    const std::uint64_t last = m.lo & 3;
    const wide::Native128 numerator =
        (static_cast<wide::Native128>(remainder) << 35) | (static_cast<wide::Native128>(last) << 33);
    std::uint64_t q =
        wide::Divide(static_cast<std::uint64_t>(numerator >> 64), static_cast<std::uint64_t>(numerator), root << 1)
            .quotient;
    if (q > (std::uint64_t{1} << 35) - 1) q = (std::uint64_t{1} << 35) - 1;
    Signed128 rest = (static_cast<Signed128>(remainder) << 70) + (static_cast<Signed128>(last) << 68) -
                     ((static_cast<Signed128>(root) * static_cast<Signed128>(q)) << 36) -
                     static_cast<Signed128>(q) * static_cast<Signed128>(q);
    while (rest < 0) {
        --q;
        rest += 2 * ((static_cast<Signed128>(root) << 35) + q) + 1;
    }
    const wide::Native128 r = (static_cast<wide::Native128>(root) << 35) + q;
    wideRoot = {static_cast<std::uint64_t>(r >> 64), static_cast<std::uint64_t>(r)};
    wideRemainder = {static_cast<std::uint64_t>(static_cast<wide::Native128>(rest) >> 64),
                     static_cast<std::uint64_t>(rest)};
#else
    wideRoot = {0, root};
    wideRemainder = {0, remainder};
    for (int pair = 34; pair >= 0; --pair) {
        wideRemainder = wide::ShiftLeft(wideRemainder, 2);
        wideRemainder.lo |= pair == 34 ? m.lo & 3 : 0;
        U128 trial = wide::ShiftLeft(wideRoot, 2);
        trial.lo |= 1;
        wideRoot = wide::ShiftLeft(wideRoot, 1);
        if (!wide::Less(wideRemainder, trial)) {
            wideRemainder = wide::Sub(wideRemainder, trial);
            wideRoot.lo |= 1;
        }
    }
#endif
    const int shift = wide::CountLeadingZeros(wideRoot);
    U128 normalized = wide::ShiftLeft(wideRoot, shift);
    if (!wide::IsZero(wideRemainder)) normalized.lo |= 1;
    // root = normalized * 2^-shift; sqrt = root * 2^(e/2 - 34).
    return RoundPack(false, 127 - shift + e / 2 - 34, normalized);
}

double Extended::ToDouble() const {
    const std::uint64_t sign = IsNegative() ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t infinity = std::uint64_t{0x7ff} << 52;
    if (IsNaN()) return BitCast<double>(sign | infinity | ((significand_ << 1) >> 12) | (std::uint64_t{1} << 51));
    if (IsInfinite()) return BitCast<double>(sign | infinity);
    if (IsZero()) return BitCast<double>(sign);

    const Unpacked x = Unpack(*this);
    const int biased = x.exponent + 1023;
    std::uint64_t bits;
    if (biased >= 0x7ff) {
        bits = infinity;
    } else if (biased >= 1) {
        // The rounded significand holds the hidden bit (or 2^53 after a carry),
        // which the addition carries into the exponent field.
        bits = (static_cast<std::uint64_t>(biased - 1) << 52) + RoundShift(x.significand, 11);
        if (bits > infinity) bits = infinity;
    } else {
        bits = RoundShift(x.significand, 12 - biased);  // a subnormal double, or 0
    }
    return BitCast<double>(sign | bits);
}

std::optional<std::int64_t> Extended::ToInt64() const {
    if (!IsFinite()) return std::nullopt;
    if (IsZero()) return 0;
    const Unpacked x = Unpack(*this);
    if (x.exponent < -1) return 0;  // below one half
    if (x.exponent >= 63) {
        // Only -2^63 itself is in range.
        if (x.negative && x.exponent == 63 && x.significand == kIntegerBit)
            return std::numeric_limits<std::int64_t>::min();
        return std::nullopt;
    }
    const std::uint64_t magnitude = RoundShift(x.significand, 63 - x.exponent);
    if (magnitude >= kIntegerBit) {
        if (x.negative && magnitude == kIntegerBit) return std::numeric_limits<std::int64_t>::min();
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return x.negative ? -value : value;
}

}  // namespace tarvel
