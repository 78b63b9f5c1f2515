// Operands of every class for the extended arithmetic's tests: zeros,
// subnormals, the smallest and largest normals, values near one another
// (cancellation), values whose sums and products are ties, exact squares,
// values around the limits of the 64-bit integers.
#pragma once

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "model/bit_cast.h"
#include "model/extended.h"

namespace tarvel::testing {

// An encoding as the tests and the vector file write it: "3fff:8000000000000000".
inline std::string EncodingText(Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.SignExponent(), x.Significand());
    return text;
}

class OperandGenerator {
public:
    explicit OperandGenerator(std::uint64_t seed) : random_(seed) {}

    std::uint64_t Bits() { return random_(); }
    unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }

    // A significand of one of the shapes where rounding is hard.
    std::uint64_t Significand() {
        constexpr std::uint64_t top = std::uint64_t{1} << 63;
        switch (Below(6)) {
            case 0:
                return top;  // a power of two
            case 1:
                return ~std::uint64_t{0};  // all ones
            case 2:
                return top | (Bits() >> Below(64));  // few low bits
            case 3:
                return top | (Bits() << (1 + Below(63)));  // trailing zeros: exact products
            case 4:
                return top | 1 | (std::uint64_t{1} << Below(63));
            default:
                return top | Bits();
        }
    }

    // Any finite value, in canonical x87 encoding.
    Extended Any() {
        const std::uint16_t sign = Below(2) ? 0x8000 : 0;
        switch (Below(10)) {
            case 0:
                return Extended::FromBits(sign, 0);  // zero
            case 1:
                return Extended::FromBits(sign, Significand() >> (1 + Below(63)));  // subnormal
            case 2:
                return Extended::FromBits(static_cast<std::uint16_t>(sign | (1 + Below(3))), Significand());
            case 3:
                return Extended::FromBits(static_cast<std::uint16_t>(sign | (0x7ffe - Below(3))), Significand());
            case 4:
            case 5:
            case 6:  // around one, where the model computes
                return Extended::FromBits(static_cast<std::uint16_t>(sign | (0x3fff - 64 + Below(128))), Significand());
            default:
                return Extended::FromBits(static_cast<std::uint16_t>(sign | (1 + Below(0x7ffe))), Significand());
        }
    }

    // A value at a distance of a few binades from `a`, or right at the
    // distances where an addend becomes a tie or sticky bits.
    Extended Near(Extended a) {
        if (a.BiasedExponent() == 0 || Below(4) == 0) return Any();
        const int distances[] = {0, 1, 2, 63, 64, 65, 66, 127, 128};
        int distance = Below(2) ? distances[Below(9)] : static_cast<int>(Below(70));
        if (Below(2)) distance = -distance;
        int exponent = a.BiasedExponent() - distance;
        if (exponent < 0) exponent = 0;
        if (exponent > 0x7ffe) exponent = 0x7ffe;
        const std::uint16_t sign = Below(2) ? 0x8000 : 0;
        const std::uint64_t significand = exponent == 0 ? Significand() >> (1 + Below(63)) : Significand();
        return Extended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
    }

    std::pair<Extended, Extended> Pair() {
        const Extended a = Any();
        return {a, Near(a)};
    }

    // Mostly an exact square of a value of up to 32 significant bits.
    Extended SqrtOperand() {
        if (Below(2)) return Any().Abs();
        const std::uint64_t root = Bits() >> (32 + Below(32)) | 1;
        const int exponent = static_cast<int>(Below(2000)) - 1000;
        return Extended::Scaled(root * root, 2 * exponent);
    }

    // Values around the integers, and around +-2^63 where the conversion
    // to a 64-bit integer ends.
    Extended IntegerOperand() {
        const std::uint16_t sign = Below(2) ? 0x8000 : 0;
        const int exponent = 0x3fff - 2 + static_cast<int>(Below(68));  // 0.25 ... 2^65
        std::uint64_t significand = Significand();
        if (Below(3) == 0) {
            // An integer plus one half: ties to even.
            const int fractionBits = 0x3fff + 63 - exponent;
            if (fractionBits >= 1 && fractionBits < 64) {
                significand = (significand >> fractionBits << fractionBits) | (std::uint64_t{1} << (fractionBits - 1));
            }
        }
        return Extended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
    }

    std::int64_t Integer() {
        const std::uint64_t bits = Bits() >> Below(64);
        return Below(2) ? static_cast<std::int64_t>(bits) : -static_cast<std::int64_t>(bits >> 1);
    }

    double Double() {
        double d;
        do {
            d = BitCast<double>(Bits() >> (Below(4) == 0 ? 1 + Below(12) : 0) |
                                (Below(2) ? std::uint64_t{1} << 63 : 0));
        } while (d != d || d - d != 0);  // finite only
        return d;
    }

private:
    std::mt19937_64 random_;
};

}  // namespace tarvel::testing
