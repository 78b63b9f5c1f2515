#include "model/number_form.h"

#include <algorithm>

namespace tarvel {

namespace {

// How many bytes of a digit group's separator start `text`: a space, a
// no-break space or a narrow no-break space.
std::size_t GroupSeparator(std::string_view text) {
    if (!text.empty() && text[0] == ' ') return 1;
    if (text.substr(0, 2) == "\xC2\xA0") return 2;
    if (text.substr(0, 3) == "\xE2\x80\xAF") return 3;
    return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The integer part from `i`: digits, in groups of three after the first
// where they are split (a fourth digit ends the reading there); false for
// a group cut short.
bool ReadIntegerPart(std::string_view text, std::size_t& i, std::string& integer, bool groups) {
    std::size_t group = 0, splits = 0;
    while (i < text.size()) {
        const std::size_t separator = groups ? GroupSeparator(text.substr(i)) : 0;
        if (IsDigit(text[i]) && (splits == 0 || group < 3)) {
            integer += text[i++];
            ++group;
        } else if (separator != 0 && group > 0 && (splits == 0 ? group <= 3 : group == 3)) {
            i += separator;
            group = 0;
            ++splits;
        } else {
            break;
        }
    }
    return splits == 0 || group == 3;
}

// The digits of `text` from `i` on, appended to `into`.
void ReadDigits(std::string_view text, std::size_t& i, std::string& into) {
    while (i < text.size() && IsDigit(text[i])) into += text[i++];
}

}  // namespace

NumberReading ReadNumberText(std::string_view text, NumberForm form) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    std::size_t end = text.size();
    while (end > start && text[end - 1] == ' ') --end;
    const std::string_view number = text.substr(start, end - start);
    NumberParts parts;
    std::size_t i = 0;
    const auto stopped = [&] { return NumberReading{std::nullopt, start + i}; };
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) parts.integer += number[i++];
    if (!ReadIntegerPart(number, i, parts.integer, form.SpacedGroups())) return stopped();
    if (i < number.size() && (number[i] == ',' || number[i] == '.')) {
        parts.mark = number[i++];
        ReadDigits(number, i, parts.fraction);
    }
    const bool digits = std::any_of(parts.integer.begin(), parts.integer.end(), IsDigit) || !parts.fraction.empty();
    if (!digits) return stopped();
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        parts.exponent += number[i++];
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) parts.exponent += number[i++];
        ReadDigits(number, i, parts.exponent);
    }
    if (i != number.size()) return stopped();
    return {std::move(parts), 0};
}

std::string FieldText(const NumberParts& parts, const DecimalSeparator& separator) {
    std::string text = parts.integer;
    if (parts.mark) text += separator.Text() + parts.fraction;
    return text + parts.exponent;
}

}  // namespace tarvel
