// FormatNumber and ParseNumber against exact big-integer references, on
// random values and on the values where rounding is hardest.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "big_uint.h"
#include "model/bit_cast.h"
#include "model/error.h"
#include "model/number.h"
#include "same_bits.h"

namespace tarvel {
namespace {

using testing::BigUint;
using u128 = testing::UInt128;

constexpr u128 kTen18 = static_cast<u128>(1'000'000'000'000'000'000ULL);

const BigUint& PowerOfTen(int exponent) {
    static std::map<int, BigUint> cache;
    auto [it, inserted] = cache.try_emplace(exponent);
    if (inserted) it->second = BigUint::Pow(10, exponent);
    return it->second;
}

// --- FormatNumber's reference --------------------------------------------------

// The general format with 15 significant digits, from the exact value: the
// 18-digit decimal (ties to even), then 15 digits with the sixteenth
// rounding half up.
std::string ReferenceFormat(Extended value) {
    if (value == 0) return "0";
    std::string sign = value < 0 ? "-" : "";
    // value = significand * 2^e2
    const std::uint64_t significand = value.Significand();
    const int e2 = (value.BiasedExponent() == 0 ? 1 : value.BiasedExponent()) - Extended::kBias - 63;
    const int bits = 64 - std::countl_zero(significand) + e2;  // 2^(bits-1) <= value < 2^bits

    int decimalExponent = static_cast<int>(std::floor((bits - 1) * 0.30102999566398119521));
    u128 digits18 = 0;
    for (;;) {
        BigUint numerator(significand), denominator(1);
        if (e2 >= 0)
            numerator.ShiftLeft(e2);
        else
            denominator.ShiftLeft(-e2);
        const int k = 17 - decimalExponent;  // digits18 = floor(value * 10^k)
        if (k >= 0)
            numerator *= PowerOfTen(k);
        else
            denominator *= PowerOfTen(-k);
        BigUint remainder;
        digits18 = numerator.DivMod(denominator, remainder);
        if (digits18 >= kTen18) {
            ++decimalExponent;
            continue;
        }
        if (digits18 < kTen18 / 10) {
            --decimalExponent;
            continue;
        }
        remainder.ShiftLeft(1);
        const int half = Compare(remainder, denominator);
        if (half > 0 || (half == 0 && digits18 % 2 == 1)) ++digits18;
        if (digits18 == kTen18) {
            digits18 /= 10;
            ++decimalExponent;
        }
        break;
    }
    u128 digits15 = digits18 / 1000;
    if (digits18 % 1000 >= 500) ++digits15;
    if (digits15 == kTen18 / 1000) {
        digits15 /= 10;
        ++decimalExponent;
    }

    std::string digits;
    for (u128 d = digits15; d != 0; d /= 10) digits.insert(digits.begin(), static_cast<char>('0' + d % 10));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const int before = decimalExponent + 1;  // digits before the decimal point
    std::string text;
    if (before >= -3 && before <= 15) {
        if (before <= 0) {
            text = "0," + std::string(static_cast<std::size_t>(-before), '0') + digits;
        } else if (digits.size() <= static_cast<std::size_t>(before)) {
            text = digits + std::string(static_cast<std::size_t>(before) - digits.size(), '0');
        } else {
            text = digits.substr(0, before) + "," + digits.substr(before);
        }
    } else {
        text = digits.substr(0, 1) + (digits.size() > 1 ? "," + digits.substr(1) : "") + "E" +
               std::to_string(decimalExponent);
    }
    return sign + text;
}

TEST(FormatNumberReference, TheReferenceAgreesWithKnownTexts) {
    EXPECT_EQ(ReferenceFormat(187.5), "187,5");
    EXPECT_EQ(ReferenceFormat(std::sqrt(375000.0)), "612,372435695794");
    EXPECT_EQ(ReferenceFormat(Extended::FromBits(0, 1)), "3,64519953188247E-4951");
    EXPECT_EQ(ReferenceFormat(Extended::FromBits(0x7ffe, ~std::uint64_t{0})), "1,18973149535723E4932");
    EXPECT_EQ(ReferenceFormat(1e-5), "1E-5");
    EXPECT_EQ(ReferenceFormat(1e15), "1E15");
    EXPECT_EQ(ReferenceFormat(-0.0001), "-0,0001");
}

TEST(FormatNumberReference, AMillionRandomDoubles) {
    std::mt19937_64 random(20261214);
    int checked = 0;
    while (checked < 1'000'000) {
        const double value = BitCast<double>(random());
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(FormatNumber(value, ","), ReferenceFormat(value)) << std::hexfloat << value;
        ++checked;
    }
    std::printf("FormatNumber: %d random doubles match the exact reference\n", checked);
}

TEST(FormatNumberReference, RandomExtendedValuesOfTheModel) {
    // Products of two doubles, as the daily consumption rule forms them.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 100'000; ++i) {
        const Extended product =
            Extended(std::ldexp(mantissa(random), exponent(random))) * std::ldexp(mantissa(random), exponent(random));
        ASSERT_EQ(FormatNumber(product, ","), ReferenceFormat(product)) << product.ToDouble();
    }
}

TEST(FormatNumberReference, NearTies) {
    int checked = 0;
    std::mt19937_64 random(42);
    // Exact 18-digit ties: m / 2^j with 19 significant digits, the last a 5.
    for (int before = -5; before <= 19; ++before) {
        const int j = 19 - before;  // fraction digits of m / 2^j
        if (j > 52 || j < 1) continue;
        // m between 10^(before-1) * 2^j and 10^before * 2^j.
        const auto scaled = [&](int power, bool up) {
            u128 p = static_cast<u128>(1) << j, ten = 1;
            for (int i = 0; i < (power < 0 ? -power : power); ++i) ten *= 10;
            if (power >= 0) return static_cast<std::uint64_t>(p * ten);
            return static_cast<std::uint64_t>((p + (up ? ten - 1 : 0)) / ten);
        };
        const std::uint64_t mLow = scaled(before - 1, true), mHigh = scaled(before, false);
        if (mHigh <= mLow) continue;
        std::uniform_int_distribution<std::uint64_t> pick(mLow, mHigh - 1);
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t m = pick(random) | 1;
            const Extended value = Extended::Scaled(m, -j);
            ASSERT_EQ(FormatNumber(value, ","), ReferenceFormat(value)) << m << " / 2^" << j;
            ++checked;
        }
    }
    // Values around a sixteenth digit of 5: the doubles next to d1...d15 5.
    std::uniform_int_distribution<std::uint64_t> fifteen(100'000'000'000'000ULL, 999'999'999'999'999ULL);
    std::uniform_int_distribution<int> exponent(-300, 290);
    for (int i = 0; i < 20'000; ++i) {
        // The double nearest d1...d15 5 (any double near it serves).
        const std::string text = std::to_string(fifteen(random)) + "5e" + std::to_string(exponent(random));
        const double tie = ParseNumber(text, ",").ToDouble();
        for (double value : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e308)}) {
            ASSERT_EQ(FormatNumber(value, ","), ReferenceFormat(value)) << std::hexfloat << value;
            ++checked;
        }
    }
    std::printf("FormatNumber: %d near-tie values match the exact reference\n", checked);
}

// --- ParseNumber's reference ---------------------------------------------------

// q * 2^exponent, for q of up to 65 bits (2^64 after rounding up).
Extended Make(u128 q, int exponent) {
    if (q >> 64 != 0) return Extended::Scaled(static_cast<std::uint64_t>(q >> 1), exponent + 1);
    return Extended::Scaled(static_cast<std::uint64_t>(q), exponent);
}

// N * 10^scale rounded once to the 64-bit significand, ties to even.
Extended ReferenceParse(std::uint64_t n, int scale) {
    if (n == 0) return 0;
    if (scale >= 0) {
        BigUint exact(n);
        exact *= PowerOfTen(scale);
        const int shift = std::max(0, exact.BitLength() - 64);
        BigUint divisor(1), remainder;
        divisor.ShiftLeft(shift);
        u128 q = exact.DivMod(divisor, remainder);
        remainder.ShiftLeft(1);
        const int half = Compare(remainder, divisor);
        if (half > 0 || (half == 0 && q % 2 == 1)) ++q;
        return Make(q, shift);
    }
    const BigUint& divisor = PowerOfTen(-scale);
    int e = 63 - (BigUint(n).BitLength() - divisor.BitLength());
    for (;;) {
        BigUint numerator(n), remainder;
        numerator.ShiftLeft(e);
        u128 q = numerator.DivMod(divisor, remainder);
        if (q >= static_cast<u128>(1) << 64) {
            --e;
            continue;
        }
        if (q < static_cast<u128>(1) << 63) {
            ++e;
            continue;
        }
        remainder.ShiftLeft(1);
        const int half = Compare(remainder, divisor);
        if (half > 0 || (half == 0 && q % 2 == 1)) ++q;
        return Make(q, -e);
    }
}

using testing::SameBits;

// A text for N * 10^scale in one of the forms a user may type.
std::string TextFor(std::uint64_t n, int digits, int scale, std::mt19937_64& random) {
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    switch (random() % 3) {
        case 0:  // exponent only
            return text + "E" + std::to_string(scale);
        case 1: {  // a comma, and an exponent for what remains
            const int fraction = static_cast<int>(random() % (text.size() + 1));
            text.insert(text.size() - fraction, ",");
            const int exponent = scale + fraction;
            return exponent == 0 ? text : text + "e" + (exponent > 0 ? "+" : "") + std::to_string(exponent);
        }
        default:  // a comma and nothing else, where the scale allows
            if (scale < 0 && -scale <= static_cast<int>(text.size())) {
                text.insert(text.size() + scale, ",");
                return text;
            }
            return text + "E" + std::to_string(scale);
    }
}

TEST(ParseNumberReference, RandomTextsRoundOnceToNearest) {
    std::mt19937_64 random(1214);
    int checked = 0;
    for (int i = 0; i < 300'000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        std::uint64_t limit = 1;
        for (int d = 0; d < digits; ++d) limit *= 10;
        const std::uint64_t n = random() % limit;
        const int scale = static_cast<int>(random() % 55) - 27;
        const std::string text = TextFor(n, digits, scale, random);
        const bool negative = random() % 2 == 0;
        const Extended expected = ReferenceParse(n, scale);
        const Extended parsed = ParseNumber(
            std::string(i % 4 == 0 ? " " : "") + (negative ? "-" : "") + text + (i % 3 == 0 ? "  " : ""), ",");
        ASSERT_TRUE(SameBits(parsed, negative ? -expected : expected)) << text;
        ++checked;
    }
    std::printf("ParseNumber: %d random texts match exact rational rounding\n", checked);
}

TEST(ParseNumberReference, ExactHalfwayTexts) {
    // N * 10^s halfway between two extended values: N odd and N * 5^s an odd
    // 65-bit number, so N * 10^s = (N * 5^s) * 2^s has one bit too many.
    int checked = 0;
    std::mt19937_64 random(5);
    for (int s = 1; s <= 27; ++s) {
        const u128 five = [&] {
            u128 p = 1;
            for (int i = 0; i < s; ++i) p *= 5;
            return p;
        }();
        const u128 low = ((static_cast<u128>(1) << 64) + five - 1) / five;
        const u128 high = (static_cast<u128>(1) << 65) / five;
        for (int i = 0; i < 200 && low < high; ++i) {
            const auto n = static_cast<std::uint64_t>(low + static_cast<u128>(random()) % (high - low)) | 1;
            if (n >= 10'000'000'000'000'000'000ULL || static_cast<u128>(n) * five >= static_cast<u128>(1) << 65) {
                continue;
            }
            const std::string text = std::to_string(n) + "E" + std::to_string(s);
            ASSERT_TRUE(SameBits(ParseNumber(text, ","), ReferenceParse(n, s))) << text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
    std::printf("ParseNumber: %d exact halfway texts round to even\n", checked);
}

}  // namespace
}  // namespace tarvel
