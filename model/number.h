// Conversions between field texts and numbers.
//
// Both work on UTF-8 text and take the decimal separator (one character,
// UTF-8 encoded) as an argument; neither depends on the C locale.
#pragma once

#include <string>
#include <string_view>

#include "model/extended.h"

namespace tarvel {

// Reads a field text: spaces, an optional sign, digits with an optional
// separator and fraction, an optional exponent ("E" or "e", sign, digits),
// spaces, end. Throws Error "'<text>' is not a valid floating point value"
// for anything else, and for a value that overflows.
Extended ParseNumber(std::string_view text, std::string_view separator);

// Writes a number in the general format with 15 significant digits:
// positional for 0.0001 <= |value| < 1e15, scientific ("1,5E-5") otherwise.
std::string FormatNumber(Extended value, std::string_view separator);

// The decimal separator as the program takes it from a front end (the
// desktop's regional settings, the browser's language): one character of
// the Basic Multilingual Plane, as a typed key can give it, UTF-8 encoded;
// the comma for anything else (nothing, several characters, no UTF-8).
std::string AcceptedSeparator(std::string_view separator);

// The conversion error's message for a text.
std::string NotANumberMessage(std::string_view text);

}  // namespace tarvel
