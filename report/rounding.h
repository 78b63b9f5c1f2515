// A printed number rounded as a person writes it: its digits read from the
// text FormatNumber printed, rounded half up at a decimal. The cards' and the
// key's rounding, and an answer printed to a number of decimals.
#pragma once

#include <string>
#include <string_view>

#include "model/number.h"

namespace tarvel {

// A printed number's significant digits: value = 0.DIGITS x 10^exponent.
struct PrintedDigits {
    std::string digits;  // without leading zeros
    int exponent = 0;
    bool negative = false;
};

// Reads FormatNumber's text: positional ("612,37", "0,05") or scientific
// ("1,5E-5", one digit before the separator).
PrintedDigits ReadPrinted(std::string_view printed);

// Whether a rounded number keeps the zeros at the end of its decimals
// ("612,30", as a card asks) or drops them ("612,3", as an answer prints).
enum class Zeros { Kept, Dropped };

// The printed digits rounded half up to `decimals` ("612,372435695794" to 2:
// "612,37"; 3,5 to 0: "4").
std::string RoundedText(std::string_view printed, int decimals, const DecimalSeparator& separator, Zeros zeros);

}  // namespace tarvel
