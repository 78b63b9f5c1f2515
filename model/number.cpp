#include "number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>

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

// 10^n for 0 <= n <= kMaxFinitePow10. Exact for n <= 27, since 5^27 < 2^64
// and each partial product is a power of ten no larger than the result.
Extended Pow10(std::int64_t n) {
    Extended p = 1;
    for (std::size_t k = 0; n != 0; ++k, n >>= 1) {
        if (n & 1) p *= kPow10Pow2[k];
    }
    return p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Extended ParseNumber(std::string_view text, std::string_view separator) {
    const auto invalid = [&]() -> Error { return Error(NotANumberMessage(text)); };
    std::size_t i = 0;
    const std::size_t n = text.size();

    while (i < n && text[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    Extended mantissa = 0;
    bool consumed = false;
    std::int64_t fractionDigits = 0;
    while (i < n && IsDigit(text[i])) {
        mantissa = mantissa * 10 + (text[i] - '0');
        consumed = true;
        ++i;
    }
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
        i += separator.size();
        consumed = true;
        while (i < n && IsDigit(text[i])) {
            mantissa = mantissa * 10 + (text[i] - '0');
            ++fractionDigits;
            ++i;
        }
    }
    if (!consumed) throw invalid();

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Digits are taken while the magnitude is below 500; a further digit
        // stays unread and so makes the text invalid below.
        while (i < n && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }

    while (i < n && text[i] == ' ') ++i;
    if (i != n) throw invalid();

    // The accumulated digits overflow only for texts of about 4933 digits
    // or more; such a text is invalid whatever its exponent.
    if (std::isinf(mantissa)) throw invalid();

    Extended value = mantissa;
    std::int64_t scale = exponent - fractionDigits;
    if (value != 0 && scale > 0) {
        if (scale > kMaxFinitePow10) throw invalid();
        value *= Pow10(scale);
        if (std::isinf(value)) throw invalid();
    } else if (value != 0 && scale < 0) {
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
