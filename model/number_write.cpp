#include "model/number_write.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarvel {

namespace {

// A non-negative integer of 32-bit limbs, least significant first, large
// enough for the exact value of any extended number times the power of ten
// that brings it to 18 digits (about 16,600 bits).
class BigInteger {
public:
    explicit BigInteger(std::uint64_t value) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = limbs_[1] != 0 ? 2 : 1;
    }

    void ShiftLeft(std::size_t bits) {
        const std::size_t whole = bits / 32, part = bits % 32;
        if (part != 0) {
            limbs_[size_] = 0;
            for (std::size_t i = size_; i > 0; --i) {
                limbs_[i] = (limbs_[i] << part) | (limbs_[i - 1] >> (32 - part));
            }
            limbs_[0] <<= part;
            ++size_;
        }
        if (whole != 0) {
            for (std::size_t i = size_; i-- > 0;) limbs_[i + whole] = limbs_[i];
            for (std::size_t i = 0; i < whole; ++i) limbs_[i] = 0;
            size_ += whole;
        }
        Trim();
    }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // Divides in place; gives the remainder.
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    bool Bit(std::size_t n) const { return n / 32 < size_ && ((limbs_[n / 32] >> (n % 32)) & 1) != 0; }

    bool AnyBitBelow(std::size_t n) const {
        for (std::size_t i = 0; i < size_ && i * 32 < n; ++i) {
            const std::uint32_t mask = n - i * 32 >= 32 ? ~0u : (1u << (n - i * 32)) - 1;
            if ((limbs_[i] & mask) != 0) return true;
        }
        return false;
    }

    // The number shifted right by n bits, or the largest 64-bit number when
    // that does not fit 64 bits.
    std::uint64_t BitsFrom(std::size_t n) const {
        const std::size_t word = n / 32, part = n % 32;
        const auto limb = [&](std::size_t i) { return i < size_ ? std::uint64_t{limbs_[i]} : 0; };
        if (size_ > word + 3) return ~std::uint64_t{0};
        const std::uint64_t low = limb(word) | limb(word + 1) << 32, high = limb(word + 2);
        if (part == 0) return high != 0 ? ~std::uint64_t{0} : low;
        if (high >> part != 0) return ~std::uint64_t{0};
        return (low >> part) | (high << (64 - part));
    }

private:
    void Trim() {
        while (size_ > 1 && limbs_[size_ - 1] == 0) --size_;
    }

    std::array<std::uint32_t, 540> limbs_;
    std::size_t size_;
};

constexpr std::uint64_t kTen17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000;
constexpr std::uint32_t kTen9 = 1'000'000'000;

struct Decimal18 {
    std::uint64_t digits;  // 10^17 <= digits < 10^18
    int exponent;          // of the first digit: value ~ digits * 10^(exponent - 17)
};

// floor(significand * 2^binary * 10^scale) and how the rest compares with
// one half: -1 below, 0 exactly, 1 above.
struct Scaled {
    std::uint64_t quotient;
    int rest;
};

// 10^n for n <= 9.
std::uint32_t SmallPow10(int n) {
    std::uint32_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// significand * 10^scale / 2^-binary, for a value below 10^18 (so binary
// is negative): the rest is in the bits shifted out.
Scaled ScaleUp(std::uint64_t significand, int binary, int scale) {
    BigInteger n(significand);
    for (; scale >= 9; scale -= 9) n.Multiply(kTen9);
    n.Multiply(SmallPow10(scale));
    const auto shift = static_cast<std::size_t>(-binary);
    const int rest = !n.Bit(shift - 1) ? -1 : n.AnyBitBelow(shift - 1) ? 1 : 0;
    return {n.BitsFrom(shift), rest};
}

// significand * 2^binary / 10^scaleDown, in stages of even divisors: the
// last stage's remainder against half its divisor decides, and any earlier
// remainder breaks a tie upwards.
Scaled ScaleDown(std::uint64_t significand, int binary, int scaleDown) {
    BigInteger n(significand);
    bool earlier = false;
    std::uint64_t remainder = 0, divisor = 1;
    if (binary >= 0) {
        n.ShiftLeft(static_cast<std::size_t>(binary));
    } else {
        const int shift = -binary;  // a few bits at most: the value is at least 10^18
        remainder = significand & ((std::uint64_t{1} << shift) - 1);
        divisor = std::uint64_t{1} << shift;
        n = BigInteger(significand >> shift);
    }
    for (int left = scaleDown; left > 0;) {
        const int step = left >= 9 ? 9 : left;
        earlier = earlier || remainder != 0;
        divisor = SmallPow10(step);
        remainder = n.Divide(static_cast<std::uint32_t>(divisor));
        left -= step;
    }
    const std::uint64_t half = divisor / 2;
    const int rest = remainder < half ? -1 : remainder > half ? 1 : earlier ? 1 : 0;
    return {n.BitsFrom(0), rest};
}

Scaled ScaleExactly(std::uint64_t significand, int binary, int scale) {
    return scale >= 0 ? ScaleUp(significand, binary, scale) : ScaleDown(significand, binary, -scale);
}

// The first 18 significant digits of a finite positive value, rounded to
// nearest with ties to even, from its exact binary value.
Decimal18 EighteenDigits(Extended magnitude) {
    std::uint64_t significand = magnitude.Significand();
    int binary =
        magnitude.BiasedExponent() == 0 ? 1 - Extended::kBias - 63 : magnitude.BiasedExponent() - Extended::kBias - 63;
    // value = significand * 2^binary; with the significand normalized its
    // bit length is binary + 64, and log10(2) ~ 78913 / 2^18 estimates the
    // decimal exponent within one.
    const int zeros = std::countl_zero(significand);
    significand <<= zeros;
    binary -= zeros;
    int exponent = ((binary + 63) * 78913) >> 18;
    for (;;) {
        auto [digits, rest] = ScaleExactly(significand, binary, 17 - exponent);
        if (digits >= kTen18) {
            ++exponent;
            continue;
        }
        if (digits < kTen17) {
            --exponent;
            continue;
        }
        if (rest > 0 || (rest == 0 && (digits & 1) != 0)) ++digits;
        if (digits == kTen18) return {kTen17, exponent + 1};
        return {digits, exponent};
    }
}

}  // namespace

namespace {

// The 18 digits cut to 15, the sixteenth rounding half up (a carry out of
// the first digit raises the exponent), without trailing zeros.
struct Significant {
    std::array<char, 18> digits;
    std::size_t length;
    int exponent;  // of the first digit
};

Significant CutToFifteen(std::uint64_t digits18, int exponent) {
    Significant s{{}, 15, exponent};
    std::to_chars(s.digits.data(), s.digits.data() + s.digits.size(), digits18);
    if (s.digits[15] >= '5') {
        std::size_t k = 15;
        while (k > 0 && s.digits[k - 1] == '9') s.digits[--k] = '0';
        if (k == 0) {  // 999...9 carried into a new leading digit
            s.digits[0] = '1';
            ++s.exponent;
        } else {
            ++s.digits[k - 1];
        }
    }
    while (s.length > 1 && s.digits[s.length - 1] == '0') --s.length;
    return s;
}

// With e digits before the decimal point, -3 <= e <= 15: "612,37", "1000",
// "0,05".
void WritePositional(std::string& result, std::string_view significant, int e, std::string_view separator) {
    if (e <= 0) {
        result += '0';
        result += separator;
        result.append(static_cast<std::size_t>(-e), '0');
        result += significant;
        return;
    }
    const auto whole = static_cast<std::size_t>(e);
    result += significant.substr(0, std::min(whole, significant.size()));
    if (whole > significant.size()) result.append(whole - significant.size(), '0');
    if (whole < significant.size()) {
        result += separator;
        result += significant.substr(whole);
    }
}

// "1,5E-5", "1E15".
void WriteScientific(std::string& result, std::string_view significant, int exponent, std::string_view separator) {
    result += significant[0];
    if (significant.size() > 1) {
        result += separator;
        result += significant.substr(1);
    }
    result += 'E';
    char exponentText[16];
    const auto end = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr;
    result.append(exponentText, end);
}

}  // namespace

std::string FormatNumber(Extended value, std::string_view separator) {
    if (value.IsNaN()) return "NAN";
    if (value.IsInfinite()) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    std::string result;
    if (value < 0) result += '-';
    // 18 significant digits, rounded to nearest with ties to even, then 15.
    const auto [digits18, exponent] = EighteenDigits(value.Abs());
    const Significant cut = CutToFifteen(digits18, exponent);
    const std::string_view significant(cut.digits.data(), cut.length);
    const int e = cut.exponent + 1;  // digits before the decimal point
    if (e >= -3 && e <= 15) {
        WritePositional(result, significant, e, separator);
    } else {
        WriteScientific(result, significant, e - 1, separator);
    }
    return result;
}

std::string ShortNumber(double value, const DecimalSeparator& separator) {
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::abs(value) + 1e-300)));
    return FormatNumber(std::round(value * scale) / scale, separator);
}

}  // namespace tarvel
