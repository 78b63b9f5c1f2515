#include "model/number_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "model/error.h"
#include "model/utf8.h"

namespace tarvel {

std::string NotANumberMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

std::string NumberFaultMessage(std::string_view name, std::string_view text, const DecimalSeparator& separator) {
    const std::string mark = separator.Text();
    const std::string example = "например 2" + mark + "5";
    std::string message(name);
    if (text.empty()) return message + ": поле пусто - нужно число, " + example;
    const NumberScan scan = ScanNumber(text, NumberSyntax::Field(separator));
    message += ": " + Quoted(text);
    if (scan.number) return message + " - слишком большое число";
    const std::string markWord = mark == "," ? "запятая" : mark == "." ? "точка" : "«" + mark + "»";
    std::string refused;
    if (scan.stoppedAt < text.size()) {
        std::string_view rest = text.substr(scan.stoppedAt);
        const std::string_view before = rest;
        const char32_t point = PopCodePoint(rest);
        const std::string_view character = before.substr(0, before.size() - rest.size());
        const bool ofNumbers = (point >= '0' && point <= '9') || point == '+' || point == '-' || point == 'e' ||
                               point == 'E' || character == mark;
        if (point == ' ' || point == 0xA0 || point == 0x202F) {
            refused = "пробел не принимается; ";
        } else if (!ofNumbers) {
            refused = "«" + std::string(character) + "» не принимается; ";
        }
    }
    return message + " - не число: " + refused + "нужны цифры и одна " + markWord + ", " + example;
}

Extended ReadNamedNumber(std::string_view name, std::string_view text, const DecimalSeparator& separator) {
    try {
        return ParseNumber(text, separator);
    } catch (const Error&) {
        throw Error(NumberFaultMessage(name, text, separator));
    }
}

namespace {

// 10^(2^k) for k = 0..12, each rounded once to the extended format
// (exact up to 10^16).
constexpr std::array<Extended, 13> kPow10Pow2 = {
    Extended::FromBits(0x4002, 0xa000000000000000),  // 1e1
    Extended::FromBits(0x4005, 0xc800000000000000),  // 1e2
    Extended::FromBits(0x400c, 0x9c40000000000000),  // 1e4
    Extended::FromBits(0x4019, 0xbebc200000000000),  // 1e8
    Extended::FromBits(0x4034, 0x8e1bc9bf04000000),  // 1e16
    Extended::FromBits(0x4069, 0x9dc5ada82b70b59e),  // 1e32
    Extended::FromBits(0x40d3, 0xc2781f49ffcfa6d5),  // 1e64
    Extended::FromBits(0x41a8, 0x93ba47c980e98ce0),  // 1e128
    Extended::FromBits(0x4351, 0xaa7eebfb9df9de8e),  // 1e256
    Extended::FromBits(0x46a3, 0xe319a0aea60e91c7),  // 1e512
    Extended::FromBits(0x4d48, 0xc976758681750c17),  // 1e1024
    Extended::FromBits(0x5a92, 0x9e8b3b5dc53d5de5),  // 1e2048
    Extended::FromBits(0x7525, 0xc46052028a20979b),  // 1e4096
};

// The largest power of ten below the extended format's maximum (~1.19e4932).
constexpr std::int64_t kMaxFinitePow10 = 4932;

// 10^0 ... 10^27: exact, since 10^n = 5^n * 2^n and 5^27 < 2^64.
constexpr auto kExactPow10 = [] {
    std::array<Extended, 28> powers{};
    std::uint64_t five = 1;
    for (std::size_t n = 0; n < powers.size(); ++n, five *= 5) {
        const Extended p(five);
        powers[n] = Extended::FromBits(static_cast<std::uint16_t>(p.SignExponent() + n), p.Significand());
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
    // Takes the digits from p on, before `stop`; returns where they end.
    const char* Take(const char* p, const char* stop) {
        std::uint64_t exact = exact_;
        for (; p != stop; ++p) {
            const auto digit = static_cast<unsigned>(*p - '0');
            if (digit > 9) break;
            if (exact < kExactLimit) {
                exact = exact * 10 + digit;
            } else {
                exact_ = exact;
                TakeRounded(digit);
            }
        }
        exact_ = exact;
        return p;
    }

    bool IsZero() const { return !pastExact_ && exact_ == 0; }
    bool Overflowed() const { return pastExact_ && rounded_.IsInfinite(); }
    Extended Value() const { return pastExact_ ? rounded_ : Extended(exact_); }

private:
    static constexpr std::uint64_t kExactLimit = 922'337'203'685'477'580ULL;  // (2^63 - 1) / 10, down

    void TakeRounded(unsigned digit) {
        if (!pastExact_) {
            rounded_ = Extended(exact_);
            pastExact_ = true;
        }
        rounded_ = rounded_ * 10 + digit;
    }

    std::uint64_t exact_ = 0;
    Extended rounded_ = 0;
    bool pastExact_ = false;
};

}  // namespace

namespace {

// The view of [from, to).
std::string_view Between(const char* from, const char* to) {
    return std::string_view(from, static_cast<std::size_t>(to - from));
}

// The integer's further groups of three digits after a first of `first`
// digits, each after a group separator where the syntax lets them be split
// (a fourth digit ends the reading there); false for a group cut short.
bool TakeGroups(const char*& p, const char* end, std::size_t first, const NumberSyntax& syntax, Digits& digits) {
    std::size_t group = first, splits = 0;
    for (;;) {
        const std::size_t separator = group > 0 ? syntax.GroupSeparatorAt(Between(p, end)) : 0;
        if (separator == 0 || (splits == 0 ? group > 3 : group != 3)) return splits == 0 || group == 3;
        p += separator;
        ++splits;
        const char* const from = p;
        p = digits.Take(p, end - p > 3 ? p + 3 : end);
        group = static_cast<std::size_t>(p - from);
    }
}

// "E" or "e", a sign and digits, from p: the decimal exponent (0 without
// digits). Capped, digits are taken while its magnitude is below 500;
// otherwise all of them, the value held at a bound beyond any scale.
std::int64_t TakeExponent(const char*& p, const char* end, bool capped) {
    ++p;
    const bool negative = p != end && (*p == '+' || *p == '-') && *p++ == '-';
    constexpr std::int64_t kCap = 500, kBound = 1'000'000'000;
    std::int64_t exponent = 0;
    for (; p != end && IsDigit(*p) && (!capped || exponent < kCap); ++p) {
        exponent = std::min(exponent * 10 + (*p - '0'), kBound);
    }
    return negative ? -exponent : exponent;
}

// The grammar, once: the text read in `syntax` into `number`'s parts, the
// digits of the integer and the fraction accumulated into `digits` as they
// are read. Gives the byte where the reading stopped, or nothing where the
// whole text is a number.
std::optional<std::size_t> Scan(std::string_view text, const NumberSyntax& syntax, Digits& digits, NumberText& number) {
    const char* const begin = text.data();
    const char* p = begin;
    const char* end = begin + text.size();
    while (p != end && *p == ' ') ++p;
    while (end != p && end[-1] == ' ') --end;
    const auto stopped = [&] { return std::optional(static_cast<std::size_t>(p - begin)); };
    if (p != end && (*p == '+' || *p == '-')) {
        number.sign = Between(p, p + 1);
        ++p;
    }

    const char* const integer = p;
    p = digits.Take(p, end);
    if (syntax.SpacedGroups() && !TakeGroups(p, end, static_cast<std::size_t>(p - integer), syntax, digits)) {
        return stopped();
    }
    number.integer = Between(integer, p);
    if (const std::size_t mark = syntax.MarkAt(Between(p, end)); mark != 0) {
        number.mark = Between(p, p + mark);
        p += mark;
        const char* const fraction = p;
        p = digits.Take(p, end);
        number.fraction = Between(fraction, p);
    }
    const bool anyDigit = !number.integer.empty() || !number.fraction.empty();
    if (!anyDigit && (number.mark.empty() || !syntax.LoneMarkIsZero())) return stopped();
    if (p != end && (*p == 'E' || *p == 'e')) {
        const char* const exponent = p;
        number.exponentValue = TakeExponent(p, end, syntax.ExponentCapped());
        number.exponent = Between(exponent, p);
    }
    if (p != end) return stopped();
    return std::nullopt;
}

}  // namespace

namespace {

std::optional<Extended> Scale(Extended value, std::int64_t scale);

// A scanned number's value; none where it overflows. The accumulated digits
// overflow only for texts of about 4933 digits or more; such a text is
// invalid whatever its exponent.
std::optional<Extended> ValueOf(const Digits& digits, const NumberText& number) {
    if (digits.Overflowed()) return std::nullopt;
    const auto fractionDigits = static_cast<std::int64_t>(number.fraction.size());
    const std::optional<Extended> value = Scale(digits.Value(), number.exponentValue - fractionDigits);
    if (!value) return std::nullopt;
    return number.sign == "-" ? -*value : *value;
}

}  // namespace

NumberScan ScanNumber(std::string_view text, const NumberSyntax& syntax) {
    Digits digits;
    NumberText number;
    if (const std::optional<std::size_t> stoppedAt = Scan(text, syntax, digits, number))
        return {std::nullopt, *stoppedAt, std::nullopt};
    return {number, 0, ValueOf(digits, number)};
}

std::optional<double> DoubleValue(const NumberScan& scan) {
    if (!scan.value) return std::nullopt;
    const double value = scan.value->ToDouble();
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::string FieldText(const NumberText& number, const DecimalSeparator& separator) {
    std::string text(number.sign);
    for (const char c : number.integer) {
        if (IsDigit(c)) text += c;
    }
    if (!number.mark.empty()) {
        text += separator.Text();
        text += number.fraction;
    }
    text += number.exponent;
    return text;
}

namespace {

// value * 10^scale, or nothing where that overflows.
std::optional<Extended> Scale(Extended value, std::int64_t scale) {
    if (value == 0 || scale == 0) return value;
    if (scale < 0 && scale >= -static_cast<std::int64_t>(kExactPow10.size() - 1)) {
        return value / kExactPow10[static_cast<std::size_t>(-scale)];  // the usual decimal fraction
    }
    if (scale > 0) {
        if (scale > kMaxFinitePow10) return std::nullopt;
        value *= Pow10(scale);
        if (value.IsInfinite()) return std::nullopt;
        return value;
    }
    // One division for every scale the format can hold, so "0,02" is 2/100
    // rounded once; a longer fraction divides in steps, each of which may
    // underflow silently.
    std::int64_t remaining = -scale;
    while (remaining > kMaxFinitePow10 && value != 0) {
        value /= Pow10(kMaxFinitePow10);
        remaining -= kMaxFinitePow10;
    }
    if (value != 0) value /= Pow10(remaining);
    return value;
}

}  // namespace

Extended ParseNumber(std::string_view text, const NumberSyntax& syntax) {
    Digits digits;
    NumberText number;
    if (Scan(text, syntax, digits, number)) throw Error(NotANumberMessage(text));
    const std::optional<Extended> value = ValueOf(digits, number);
    if (!value) throw Error(NotANumberMessage(text));
    return *value;
}

}  // namespace tarvel
