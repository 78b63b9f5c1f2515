// A small arbitrary-precision unsigned integer for exact references in the
// tests: independent of the code under test, slow and simple.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvel::testing {

__extension__ typedef unsigned __int128 UInt128;

class BigUint {
public:
    BigUint() = default;
    explicit BigUint(UInt128 value) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    static BigUint Pow(std::uint32_t base, int exponent) {
        BigUint result(1);
        for (int i = 0; i < exponent; ++i) result.MulSmall(base);
        return result;
    }

    bool IsZero() const { return limbs_.empty(); }

    BigUint& MulSmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        Trim();
        return *this;
    }

    BigUint& operator*=(const BigUint& other) {
        std::vector<std::uint32_t> result(limbs_.size() + other.limbs_.size(), 0);
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
                const std::uint64_t t = static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + result[i + j] + carry;
                result[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            result[i + other.limbs_.size()] += static_cast<std::uint32_t>(carry);
        }
        limbs_ = std::move(result);
        Trim();
        return *this;
    }

    BigUint& ShiftLeft(int bits) {
        if (IsZero() || bits == 0) return *this;
        const std::size_t words = static_cast<std::size_t>(bits / 32);
        const int rest = bits % 32;
        limbs_.insert(limbs_.begin(), words, 0);
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = words; i < limbs_.size(); ++i) {
                const std::uint32_t next = limbs_[i] >> (32 - rest);
                limbs_[i] = (limbs_[i] << rest) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        return *this;
    }

    int BitLength() const {
        if (IsZero()) return 0;
        int bits = static_cast<int>(limbs_.size() - 1) * 32;
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
        return bits;
    }

    friend int Compare(const BigUint& a, const BigUint& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    BigUint& operator-=(const BigUint& other) {  // requires *this >= other
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow -
                             (i < other.limbs_.size() ? static_cast<std::int64_t>(other.limbs_[i]) : 0);
            borrow = d < 0 ? 1 : 0;
            if (d < 0) d += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(d);
        }
        Trim();
        return *this;
    }

    // Quotient and remainder of *this / divisor, for a quotient below 2^128.
    UInt128 DivMod(const BigUint& divisor, BigUint& remainder) const {
        remainder = *this;
        UInt128 quotient = 0;
        const int shiftMax = std::max(0, BitLength() - divisor.BitLength());
        for (int shift = shiftMax; shift >= 0; --shift) {
            BigUint shifted = divisor;
            shifted.ShiftLeft(shift);
            if (Compare(remainder, shifted) >= 0) {
                remainder -= shifted;
                quotient |= static_cast<UInt128>(1) << shift;
            }
        }
        return quotient;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;  // least significant first
};

}  // namespace tarvel::testing
