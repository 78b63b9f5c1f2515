// A number written as the program writes it: the general format with 15
// significant digits (FormatNumber), or six for a label (ShortNumber), with
// the decimal separator given; nothing depends on the C locale.
#pragma once

#include <string>
#include <string_view>

#include "model/decimal_separator.h"
#include "model/extended.h"

namespace tarvel {

// Writes a number in the general format with 15 significant digits:
// positional for 0.0001 <= |value| < 1e15, scientific ("1,5E-5") otherwise.
std::string FormatNumber(Extended value, std::string_view separator);
inline std::string FormatNumber(Extended value, const DecimalSeparator& separator) {
    return FormatNumber(value, std::string_view(separator.Text()));
}
// A number as a label or a hint writes it: six significant digits (half
// away from zero), then as FormatNumber writes it.
std::string ShortNumber(double value, const DecimalSeparator& separator);

}  // namespace tarvel
