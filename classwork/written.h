// A number as a student writes it, for the grading and the check alike:
// either decimal mark, digit groups, the approximately sign before it, a
// unit after it (glued or spaced, per a period or an item: "205,2 $/год",
// "4,8 $ за шт.").
#pragma once

#include <optional>
#include <string_view>

namespace tarvel {

// Its value and the decimals written.
struct WrittenNumber {
    double value = 0;
    int decimals = 0;
};

// The number of a text with the unit after it left out (days and working
// days, litres, pieces, "$" and the other currencies' words, each per a
// period or an item or not, or `unit`) and "≈" before it; none where the text is empty or no number
// (one beyond a double's range among them).
std::optional<WrittenNumber> ReadWrittenNumber(std::string_view text, std::string_view unit);

// The text without the unit written after it and the "≈" before it,
// trimmed: one of those, or the asked number's own (a problem's "шт.").
std::string_view WithoutUnit(std::string_view text, std::string_view unit);

}  // namespace tarvel
