// A number as a student writes it, for the grading and the check alike:
// either decimal mark, digit groups, a unit after it.
#pragma once

#include <optional>
#include <string_view>

namespace tarvel {

// Its value and the decimals written.
struct WrittenNumber {
    double value = 0;
    int decimals = 0;
};

// The number of a text with the unit after it left out (the day's and the
// litre's words, "$", or `unit`); none where the text is empty or no number
// (one beyond a double's range among them).
std::optional<WrittenNumber> ReadWrittenNumber(std::string_view text, std::string_view unit);

// The text without the unit written after it, trimmed: one of those, or
// the asked number's own (a problem's "шт.", "раб. дн.").
std::string_view WithoutUnit(std::string_view text, std::string_view unit);

}  // namespace tarvel
