// Conversions between field texts and numbers.
//
// Both work on UTF-8 text and take the decimal separator (one character,
// UTF-8 encoded) as an argument; neither depends on the C locale.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/extended.h"

namespace tarvel {

// Writes a number in the general format with 15 significant digits:
// positional for 0.0001 <= |value| < 1e15, scientific ("1,5E-5") otherwise.
std::string FormatNumber(Extended value, std::string_view separator);

// What a number's text may hold besides spaces around it, a sign, digits,
// a decimal mark with the fraction's digits and an exponent ("E" or "e", a
// sign, digits). Made only by its two forms, each checked where it is made.
class NumberSyntax {
public:
    // A field's, the window's own: the program's separator as the mark, no
    // digit groups; a lone mark reads 0 ("," and "1," and ",5" are
    // numbers); the exponent's digits are taken while its magnitude is
    // below 500 (a further digit is left unread).
    static NumberSyntax Field(const class DecimalSeparator& separator);
    // A spreadsheet's cell: the comma or the point as the mark, the
    // integer's digits in groups of three split by spaces ("10 565,5", a
    // no-break or a narrow no-break space too), at least one digit, the
    // exponent's digits all taken.
    static NumberSyntax Table() {
        NumberSyntax syntax;
        syntax.spacedGroups_ = true;
        return syntax;
    }

    // How many bytes of a decimal mark start `text`: 0 for none.
    std::size_t MarkAt(std::string_view text) const {
        if (markLength_ == 0) return text.starts_with(',') || text.starts_with('.') ? 1 : 0;
        // Byte by byte: it runs for every text read, and a call to compare
        // would cost more than the comparison.
        if (text.size() < markLength_) return 0;
        for (std::size_t k = 0; k < markLength_; ++k) {
            if (text[k] != mark_[k]) return 0;
        }
        return markLength_;
    }
    // How many bytes of a digit group's separator start `text`: 0 for none.
    std::size_t GroupSeparatorAt(std::string_view text) const {
        if (!spacedGroups_) return 0;
        if (text.starts_with(' ')) return 1;
        if (text.starts_with("\xC2\xA0")) return 2;      // a no-break space
        if (text.starts_with("\xE2\x80\xAF")) return 3;  // a narrow no-break space
        return 0;
    }
    bool SpacedGroups() const { return spacedGroups_; }
    bool LoneMarkIsZero() const { return loneMarkIsZero_; }
    bool ExponentCapped() const { return exponentCapped_; }
    bool operator==(const NumberSyntax&) const = default;

private:
    friend class DecimalSeparator;
    NumberSyntax() = default;
    // A field's, with `mark` (one character: three bytes at most).
    static NumberSyntax FieldWith(std::string_view mark) {
        NumberSyntax syntax;
        syntax.markLength_ = static_cast<std::uint8_t>(std::min(mark.size(), sizeof syntax.mark_));
        std::copy_n(mark.begin(), syntax.markLength_, syntax.mark_);
        syntax.loneMarkIsZero_ = true;
        syntax.exponentCapped_ = true;
        return syntax;
    }
    // The one mark (a separator is one character, three bytes at most);
    // none: the comma or the point.
    char mark_[3] = {};
    std::uint8_t markLength_ = 0;
    bool spacedGroups_ = false;
    bool loneMarkIsZero_ = false;
    bool exponentCapped_ = false;
};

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
    friend class NumberSyntax;
    DecimalSeparator(std::string text, char16_t key)
        : text_(std::move(text)), key_(key), syntax_(NumberSyntax::FieldWith(text_)) {}
    std::string text_;
    char16_t key_;
    NumberSyntax syntax_;  // a field's, with this separator: made once
};

inline NumberSyntax NumberSyntax::Field(const DecimalSeparator& separator) { return separator.syntax_; }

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
inline std::string FormatNumber(Extended value, const DecimalSeparator& separator) {
    return FormatNumber(value, std::string_view(separator.Text()));
}
// A number as a label or a hint writes it: six significant digits (half
// away from zero), then as FormatNumber writes it.
std::string ShortNumber(double value, const DecimalSeparator& separator);
// A field's text read with a separator given as text, accepted as a front
// end's is (tests and tools).
inline Extended ParseNumber(std::string_view text, std::string_view separator) {
    return ParseNumber(text, DecimalSeparator::Accept(separator));
}

// The conversion error's message for a text.
std::string NotANumberMessage(std::string_view text);

}  // namespace tarvel
