// Conversions between field texts and numbers.
//
// Both work on UTF-8 text and take the decimal separator (one character,
// UTF-8 encoded) as an argument; neither depends on the C locale.
#pragma once

#include <string>
#include <string_view>
#include <utility>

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

// The decimal separator the program works with. Only the acceptance rule
// makes one, once, where a front end starts (the desktop's regional
// settings, the browser's language, tarvel-report's locale); everything
// after it takes the value as it is.
class DecimalSeparator {
public:
    // What the program takes from what a front end offers: one character of
    // the Basic Multilingual Plane, as a typed key can give it; the comma
    // for anything else (nothing, several characters, no UTF-8).
    static DecimalSeparator Accept(std::string_view offered);
    static DecimalSeparator Comma() { return Accept(","); }

    // UTF-8.
    const std::string& Text() const { return text_; }
    // As a typed character: its one UTF-16 unit.
    char16_t Key() const { return key_; }
    bool operator==(const DecimalSeparator&) const = default;

private:
    DecimalSeparator(std::string text, char16_t key) : text_(std::move(text)), key_(key) {}
    std::string text_;
    char16_t key_;
};

// The conversions with the program's separator.
inline Extended ParseNumber(std::string_view text, const DecimalSeparator& separator) {
    return ParseNumber(text, std::string_view(separator.Text()));
}
inline std::string FormatNumber(Extended value, const DecimalSeparator& separator) {
    return FormatNumber(value, std::string_view(separator.Text()));
}

// The conversion error's message for a text.
std::string NotANumberMessage(std::string_view text);

}  // namespace tarvel
