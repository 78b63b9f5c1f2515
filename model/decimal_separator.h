// The program's decimal separator and the syntax of a number's text: a
// field's (the separator as the mark) or a spreadsheet cell's (either mark,
// spaced digit groups). Reading (model/number_read.h) and writing
// (model/number_write.h) both take them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tarvel {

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

}  // namespace tarvel
