// Splitting a fuzzer's bytes into the texts of a test case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/extended.h"
#include "model/number.h"

namespace tarvel::fuzz {

// The separators the program may meet: the comma, the point, and a
// two-byte UTF-8 one (the Arabic decimal separator).
inline std::string_view SeparatorFrom(std::uint8_t byte) {
    static constexpr std::string_view kSeparators[] = {",", ".", "\xd9\xab"};
    return kSeparators[byte % 3];
}

// The same as the program's separator value.
inline DecimalSeparator DecimalSeparatorFrom(std::uint8_t byte) {
    return DecimalSeparator::Accept(SeparatorFrom(byte));
}

// `count` texts, split at NUL bytes; missing ones are empty.
inline std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> texts(count);
    std::size_t index = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (++index == count) break;
        } else {
            texts[index] += static_cast<char>(data[i]);
        }
    }
    return texts;
}

// Ten bytes as an x87 extended encoding: the significand, then the sign and
// exponent, little-endian.
struct Encoding {
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;

    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    // What the arithmetic can produce: the explicit integer bit set exactly
    // for normal numbers (no unnormals, pseudo-denormals, ...).
    bool IsCanonical() const { return ((signExponent & 0x7fff) == 0) == ((significand & kIntegerBit) == 0); }
    // The same with its integer bit made so.
    Encoding Canonical() const {
        const bool normal = (signExponent & 0x7fff) != 0;
        return {signExponent, normal ? significand | kIntegerBit : significand & ~kIntegerBit};
    }
    Extended Value() const { return Extended::FromBits(signExponent, significand); }
};

inline Encoding EncodingFrom(const std::uint8_t* bytes) {
    Encoding encoding;
    std::memcpy(&encoding.significand, bytes, 8);
    std::memcpy(&encoding.signExponent, bytes + 8, 2);
    return encoding;
}

// Ends the run with a finding: libFuzzer reports the crash and its input.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

}  // namespace tarvel::fuzz
