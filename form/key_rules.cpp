/*
 * Decides what a key press or a whole text becomes in a number field. TypedCharacters turns a
 * press into UTF-16 units, and a CharacterRule sees them one at a time, changing a unit in place
 * or setting it to zero to refuse it; ResultOfKey makes an action of the outcome. KeepTypedText
 * and TypedText put whole text through such a rule, and RefusedMessage words the first refusal.
 * Nothing is remembered between calls.
 */
#include "form/key_rules.h"

#include "model/schedule.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// Code points from 0x10000 up become two surrogates: U+1F600 less 0x10000 is 0xF600, giving 0xD83D
// and 0xDE00.
std::u16string Utf16(std::string_view text) {
    std::u16string units;
    while (!text.empty()) {
        const char32_t point = PopCodePoint(text);
        if (point >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(point);
        }
    }
    return units;
}

void AppendUtf8(std::string& out, char16_t unit) {
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

void DecimalFilter(char16_t& key, char16_t regionalSeparator) {
    // Comes before the check below, which would refuse the point where the separator is a comma. A
    // comma itself passes whatever the separator is.
    if (key == u'.' && regionalSeparator == u',') key = u',';
    if (key != u'\b' && key != u',' && key != regionalSeparator && !(key >= u'0' && key <= u'9')) key = 0;
}

void WholeNumberFilter(char16_t& key) {
    if (key != u'\b' && !(key >= u'0' && key <= u'9')) key = 0;
}

}  // namespace

FieldKind KindOf(Field field) {
    if (field == Field::Label_D) return FieldKind::Derived;
    return field == Field::LabeledEdit2 ? FieldKind::WholeNumber : FieldKind::Decimal;
}

// Zero means refused. A derived field refuses even Backspace, which the two filters let through.
char16_t KeyTyped(Field field, char16_t key, char16_t separatorKey) {
    switch (KindOf(field)) {
        case FieldKind::Derived:
            return 0;
        case FieldKind::WholeNumber:
            WholeNumberFilter(key);
            break;
        case FieldKind::Decimal:
            DecimalFilter(key, separatorKey);
            break;
    }
    return key;
}

CharacterRule RuleOf(Field field, char16_t separatorKey) {
    // Captured by value, so the rule may outlive the call that made it.
    return [field, separatorKey](char16_t& key) { key = KeyTyped(field, key, separatorKey); };
}

std::u16string TypedCharacters(const KeyPress& press) {
    const bool control = press.control || press.meta;
    if (!press.isText && press.key == "Backspace") return u"\b";
    if (!press.isText && press.key == "Enter") return u"\r";
    if (!press.isText && press.key == "Escape") return u"\x1b";
    // Goes by the key's position, not its character, so the keyboard layout does not matter. KeyC
    // gives 3, which the filters refuse; KeyH gives 8, the same as Backspace, which they pass.
    if (control && !press.alt && press.code.size() == 4 && press.code.substr(0, 3) == "Key" && press.code[3] >= 'A' &&
        press.code[3] <= 'Z') {
        return std::u16string(1, static_cast<char16_t>(press.code[3] - 'A' + 1));
    }
    std::string_view rest = press.key;
    if (rest.empty()) return {};
    PopCodePoint(rest);
    // More than one code point without isText is a key's name, not something typed.
    if (!rest.empty() && !press.isText) return {};  // a named key: "Tab", "Delete", "ArrowLeft", "Dead", ...
    const std::u16string typed = Utf16(press.key);
    if (typed[0] < 0x20 || typed[0] == 0x7f) return {};
    return typed;
}

namespace {

// Control or Command with a key other than the text-editing letters.
bool IsBrowserCommand(const KeyPress& press) {
    if (!press.control && !press.meta) return false;
    for (std::string_view editing : {"KeyA", "KeyC", "KeyV", "KeyX", "KeyY", "KeyZ"}) {
        if (press.code == editing) return false;
    }
    return true;
}

}  // namespace

KeyResult ResultOfKey(const KeyPress& press, const CharacterRule& rule, KeyHost host) {
    if (press.key == "Enter" && !press.isText && !press.shift && !press.control && !press.alt && !press.meta) {
        return {KeyAction::RunOk, {}};
    }
    // Returned before the rule is asked, which would otherwise drop a shortcut such as Ctrl+R.
    // With Alt held the press still goes to the rule.
    if (host == KeyHost::Browser && IsBrowserCommand(press) && !press.alt) return {};
    KeyResult result;
    for (const char16_t key : TypedCharacters(press)) {
        char16_t typed = key;
        rule(typed);
        // One refused unit drops the whole press, including units already accepted.
        if (typed == 0) return {KeyAction::Drop, {}};
        if (typed != key) result.action = KeyAction::Replace;
        AppendUtf8(result.text, typed);
    }
    // Text is handed back only for a replacement, and then holds the whole press: "." typed where
    // the separator is a comma gives ",".
    if (result.action != KeyAction::Replace) result.text.clear();
    return result;
}

// Refused units vanish without notice: with a comma as separator, "1 234.5" becomes "1234,5".
std::string KeepTypedText(std::string_view text, const CharacterRule& rule) {
    std::string kept;
    for (char16_t typed : Utf16(text)) {
        rule(typed);
        if (typed != 0) AppendUtf8(kept, typed);
    }
    return kept;
}

// Unlike KeepTypedText, leaves refused characters in place: with a comma as separator, "1.5x"
// becomes "1,5x".
std::string TypedText(std::string_view text, const CharacterRule& rule) {
    std::string typed;
    while (!text.empty()) {
        const std::string_view before = text;
        const char32_t point = PopCodePoint(text);
        const std::string_view bytes = before.substr(0, before.size() - text.size());
        auto unit = static_cast<char16_t>(point);
        // The cast cuts larger code points to 16 bits, so U+10031 would look like the digit "1";
        // they skip the rule and count as refused.
        if (point < 0x10000) rule(unit);
        if (point >= 0x10000 || unit == 0) {
            typed += bytes;  // refused: kept as typed, for the field to say so
        } else {
            AppendUtf8(typed, unit);
        }
    }
    return typed;
}

namespace {

// A refused character as a message names it.
std::string Named(std::string_view bytes) { return bytes == " " ? "пробел" : "«" + std::string(bytes) + "»"; }

// The separator as a word: "запятая", "точка", or itself quoted.
std::string SeparatorWord(const DecimalSeparator& separator) {
    if (separator.Text() == ",") return "запятая";
    if (separator.Text() == ".") return "точка";
    return "«" + separator.Text() + "»";
}

}  // namespace

std::optional<std::string> RefusedMessage(std::string_view text, FieldKind kind, const DecimalSeparator& separator,
                                          bool percent) {
    const std::string_view number = percent ? SplitRate(text).number : text;
    // The two fields only stand for their kinds: LabeledEdit2 brings the whole-number filter,
    // Label_q the decimal one.
    const CharacterRule rule = [&](char16_t& key) {
        key = kind == FieldKind::WholeNumber ? KeyTyped(Field::LabeledEdit2, key, separator.Key())
                                             : KeyTyped(Field::Label_q, key, separator.Key());
    };
    std::string_view rest = number;
    while (!rest.empty()) {
        const std::string_view before = rest;
        const char32_t point = PopCodePoint(rest);
        auto unit = static_cast<char16_t>(point);
        if (point < 0x10000) rule(unit);
        if (point < 0x10000 && unit != 0) continue;
        const std::string allowed = kind == FieldKind::WholeNumber ? "цифры"
                                    : percent ? "цифры, " + SeparatorWord(separator) + " и знак %"
                                              : "цифры и " + SeparatorWord(separator);
        return Named(before.substr(0, before.size() - rest.size())) + " не принимается: здесь только " + allowed;
    }
    // Accepted characters may still not make a number, so decimal text is scanned as well. Empty
    // text gives no message, and a whole number needs no check beyond its characters.
    if (number.empty() || kind == FieldKind::WholeNumber) return std::nullopt;
    if (!ScanNumber(number, NumberSyntax::Field(separator)).number) return Quoted(text) + " - не число";
    return std::nullopt;
}

}  // namespace tarvel
