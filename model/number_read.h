// A number's text read: into its parts or the byte where it stopped
// (ScanNumber), into its value (ParseNumber), or refused with the
// program's message of what is wrong. UTF-8 text, the decimal separator an
// argument (a field's syntax or a table's); nothing depends on the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/decimal_separator.h"
#include "model/extended.h"

namespace tarvel {

// A number's text in its parts, as views into the text read.
struct NumberText {
    std::string_view sign;      // "", "+" or "-"
    std::string_view integer;   // the integer's digits as written, their groups' separators included
    std::string_view mark;      // the decimal mark as written, or empty
    std::string_view fraction;  // the fraction's digits
    std::string_view exponent;  // "E" or "e" with its sign and digits as written, or empty
    std::int64_t exponentValue = 0;
};

// A reading: the number's parts and its value (none where it overflows, as
// ParseNumber refuses it), or the byte at which the reading stopped (the
// text's length where it ended too soon, as "1 23" does).
struct NumberScan {
    std::optional<NumberText> number;
    std::size_t stoppedAt = 0;
    std::optional<Extended> value;
};

// Reads a whole text in `syntax`.
NumberScan ScanNumber(std::string_view text, const NumberSyntax& syntax);

// The value of a text in `syntax`. Throws Error "'<text>' is not a valid
// floating point value" for a text not in it, and for a value that
// overflows.
Extended ParseNumber(std::string_view text, const NumberSyntax& syntax);

// The program's own messages of a text that is no number (the window keeps
// its own, NotANumberMessage): the quantity `name` ("срок выполнения
// заказа L"), then what is wrong and what it takes: «срок выполнения заказа
// L: поле пусто - нужно число, например 2,5», «... «5 000» - не число:
// пробел не принимается; нужны цифры и одна запятая, например 2,5».
std::string NumberFaultMessage(std::string_view name, std::string_view text, const DecimalSeparator& separator);
// The value of a text with the program's separator, or Error with that message.
Extended ReadNamedNumber(std::string_view name, std::string_view text, const DecimalSeparator& separator);

// A reading's value as a double; none for a text that is no number, or a
// value beyond a double's range.
std::optional<double> DoubleValue(const NumberScan& scan);

// A number read as a field's text: the program's separator, no groups.
std::string FieldText(const NumberText& number, const DecimalSeparator& separator);

// The conversions with the program's separator.
inline Extended ParseNumber(std::string_view text, const DecimalSeparator& separator) {
    return ParseNumber(text, NumberSyntax::Field(separator));
}
// A field's text read with a separator given as text, accepted as a front
// end's is (tests and tools).
inline Extended ParseNumber(std::string_view text, std::string_view separator) {
    return ParseNumber(text, DecimalSeparator::Accept(separator));
}

// The conversion error's message for a text.
std::string NotANumberMessage(std::string_view text);

}  // namespace tarvel
