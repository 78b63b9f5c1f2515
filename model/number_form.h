// Numbers as a table holds them: the decimal mark either the comma or the
// point, digit groups of three split by spaces ("10 565,5", a no-break or a
// narrow no-break space too). A spreadsheet's cell is read in this form and
// written again as a field's text (with the program's separator, no
// groups), which the fields' own rules (ParseNumber) then read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/number.h"

namespace tarvel {

// What a reading allows besides the digits, a sign, either mark and an
// exponent. Made only by its named forms.
class NumberForm {
public:
    // A spreadsheet's: digit groups split by spaces.
    static constexpr NumberForm Table() { return NumberForm(true); }
    // Digits not grouped.
    static constexpr NumberForm Ungrouped() { return NumberForm(false); }

    constexpr bool SpacedGroups() const { return spacedGroups_; }

private:
    constexpr explicit NumberForm(bool spacedGroups) : spacedGroups_(spacedGroups) {}
    bool spacedGroups_;
};

// A number's text in its parts.
struct NumberParts {
    std::string integer;  // the sign as written and the digits, groups joined
    std::optional<char> mark;
    std::string fraction;  // the digits after the mark
    std::string exponent;  // "E" or "e", its sign and digits, as written
};

// The parts, or how far the text was read: the byte at which it stopped
// (the text's length where it ended too soon, as "1 23").
struct NumberReading {
    std::optional<NumberParts> parts;
    std::size_t stoppedAt = 0;
};

// Reads a whole text (spaces around it aside) in the form: a sign, the
// integer's digits (in groups of three after the first where they are
// split), the mark and the fraction's digits, an exponent; at least one
// digit before the exponent.
NumberReading ReadNumberText(std::string_view text, NumberForm form);

// The parts as a field's text: the program's separator, no groups.
std::string FieldText(const NumberParts& parts, const DecimalSeparator& separator);

}  // namespace tarvel
