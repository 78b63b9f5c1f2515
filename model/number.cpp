#include "number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace tarvel {

std::string NotANumberMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

namespace {

// 10^(2^k) for k = 0..12, each rounded once to the extended format
// (exact up to 10^16).
constexpr std::array<Extended, 13> kPow10Pow2 = {
    1e1L, 1e2L, 1e4L, 1e8L, 1e16L, 1e32L, 1e64L, 1e128L,
    1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

// The largest power of ten below the extended format's maximum (~1.19e4932).
constexpr std::int64_t kMaxFinitePow10 = 4932;

// 10^0 ... 10^27: exact, since 5^27 < 2^64.
constexpr auto kExactPow10 = [] {
    std::array<Extended, 28> powers{};
    Extended p = 1;
    for (Extended& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// 10^n for 0 <= n <= kMaxFinitePow10: exact up to 10^27, beyond that a
// product of the rounded powers 10^(2^k).
Extended Pow10(std::int64_t n) {
    if (n < static_cast<std::int64_t>(kExactPow10.size())) return kExactPow10[static_cast<std::size_t>(n)];
    Extended p = 1;
    for (std::size_t k = 0; n != 0; ++k, n >>= 1) {
        if (n & 1) p *= kPow10Pow2[k];
    }
    return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a number, accumulated as value * 10 + digit. While the
// value stays below 2^63 it is exact in a 64-bit integer, as it is in the
// extended format; from there on each step is an extended operation and
// may round.
class Digits {
public:
    // Takes the digits from p on; returns where they end.
    const char* Take(const char* p, const char* end) {
        for (; p != end; ++p) {
            const auto digit = static_cast<unsigned>(*p - '0');
            if (digit > 9) break;
            if (exact_ < kExactLimit) {
                exact_ = exact_ * 10 + digit;
            } else {
                TakeRounded(digit);
            }
        }
        return p;
    }

    bool IsZero() const { return !pastExact_ && exact_ == 0; }
    bool Overflowed() const { return pastExact_ && std::isinf(rounded_); }
    Extended Value() const {
        return pastExact_ ? rounded_ : static_cast<Extended>(static_cast<std::int64_t>(exact_));
    }

private:
    static constexpr std::uint64_t kExactLimit = 922'337'203'685'477'580ULL;  // (2^63 - 1) / 10, down

    void TakeRounded(unsigned digit) {
        if (!pastExact_) {
            rounded_ = static_cast<Extended>(static_cast<std::int64_t>(exact_));
            pastExact_ = true;
        }
        rounded_ = rounded_ * 10 + digit;
    }

    std::uint64_t exact_ = 0;
    Extended rounded_ = 0;
    bool pastExact_ = false;
};

}  // namespace

Extended ParseNumber(std::string_view text, std::string_view separator) {
    const auto invalid = [&]() -> Error { return Error(NotANumberMessage(text)); };
    const char* p = text.data();
    const char* const end = p + text.size();

    while (p != end && *p == ' ') ++p;

    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    Digits digits;
    const char* const integerStart = p;
    p = digits.Take(p, end);
    bool consumed = p != integerStart;
    std::int64_t fractionDigits = 0;
    const auto separatorLength = static_cast<std::ptrdiff_t>(separator.size());
    if (separatorLength > 0 && end - p >= separatorLength && *p == separator[0] &&
        (separatorLength == 1 || std::string_view(p, separator.size()) == separator)) {
        p += separatorLength;
        consumed = true;
        const char* const fractionStart = p;
        p = digits.Take(p, end);
        fractionDigits = p - fractionStart;
    }
    if (!consumed) throw invalid();

    std::int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        // Digits are taken while the magnitude is below 500; a further digit
        // stays unread and so makes the text invalid below.
        for (; p != end && IsDigit(*p) && exponent < 500; ++p) exponent = exponent * 10 + (*p - '0');
        if (negativeExponent) exponent = -exponent;
    }

    while (p != end && *p == ' ') ++p;
    if (p != end) throw invalid();

    // The accumulated digits overflow only for texts of about 4933 digits
    // or more; such a text is invalid whatever its exponent.
    if (digits.Overflowed()) throw invalid();
    Extended value = digits.Value();

    const std::int64_t scale = exponent - fractionDigits;
    if (digits.IsZero() || scale == 0) {
        // nothing to scale
    } else if (scale < 0 && scale >= -static_cast<std::int64_t>(kExactPow10.size() - 1)) {
        value /= kExactPow10[static_cast<std::size_t>(-scale)];  // the usual decimal fraction
    } else if (scale > 0) {
        if (scale > kMaxFinitePow10) throw invalid();
        value *= Pow10(scale);
        if (std::isinf(value)) throw invalid();
    } else {
        // One division for every scale the format can hold, so "0,02" is
        // 2/100 rounded once; a longer fraction divides in steps, each of
        // which may underflow silently.
        std::int64_t remaining = -scale;
        while (remaining > kMaxFinitePow10 && value != 0) {
            value /= Pow10(kMaxFinitePow10);
            remaining -= kMaxFinitePow10;
        }
        if (value != 0) value /= Pow10(remaining);
    }
    return negative ? -value : value;
}

std::string FormatNumber(Extended value, std::string_view separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    std::string result;
    if (value < 0) result += '-';
    const Extended magnitude = value < 0 ? -value : value;

    // 18 significant digits, rounded to nearest with ties to even: d.ddd...e±x.
    // A value that is exactly a double takes the double conversion, which
    // gives the same digits faster.
    char buffer[64];
    std::to_chars_result written;
    const double asDouble = static_cast<double>(magnitude);
    if (static_cast<Extended>(asDouble) == magnitude) {
        written = std::to_chars(buffer, buffer + sizeof buffer, asDouble,
                                std::chars_format::scientific, 17);
    } else {
        written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                std::chars_format::scientific, 17);
    }
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));

    // Collect the 18 digits and the decimal exponent.
    std::array<char, 18> digits{};
    std::size_t count = 0;
    std::size_t pos = 0;
    for (; pos < scientific.size() && scientific[pos] != 'e'; ++pos) {
        if (IsDigit(scientific[pos]) && count < digits.size()) digits[count++] = scientific[pos];
    }
    // The exponent follows "e" with its sign ("e+02", "e-05").
    int exponent10 = 0;
    const char* exponentBegin = scientific.data() + pos + 1;
    if (exponentBegin < scientific.data() + scientific.size() && *exponentBegin == '+') ++exponentBegin;
    std::from_chars(exponentBegin, scientific.data() + scientific.size(), exponent10);

    // Cut to 15 digits, the sixteenth rounding half up.
    std::size_t length = 15;
    if (digits[15] >= '5') {
        std::size_t k = 15;
        while (k > 0) {
            --k;
            if (digits[k] != '9') {
                ++digits[k];
                break;
            }
            digits[k] = '0';
            if (k == 0) {  // 999...9 carried into a new leading digit
                digits[0] = '1';
                ++exponent10;
            }
        }
    }
    while (length > 1 && digits[length - 1] == '0') --length;
    const std::string_view significant(digits.data(), length);

    const int e = exponent10 + 1;  // digits before the decimal point
    if (e >= -3 && e <= 15) {
        if (e > 0) {
            const auto whole = static_cast<std::size_t>(e);
            result += significant.substr(0, std::min(whole, length));
            if (whole > length) result.append(whole - length, '0');
            if (whole < length) {
                result += separator;
                result += significant.substr(whole);
            }
        } else {
            result += '0';
            result += separator;
            result.append(static_cast<std::size_t>(-e), '0');
            result += significant;
        }
    } else {
        result += significant[0];
        if (length > 1) {
            result += separator;
            result += significant.substr(1);
        }
        result += 'E';
        char exponentText[16];
        const auto end = std::to_chars(exponentText, exponentText + sizeof exponentText, e - 1).ptr;
        result.append(exponentText, end);
    }
    return result;
}

}  // namespace tarvel
