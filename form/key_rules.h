// The key rules of the edit fields.
//
// A rule sees the character that a key press types, as a Windows edit
// field would receive it: a printable character, or one of the control
// characters Backspace (8), Enter (13), Escape (27) and Ctrl+A...Ctrl+Z
// (1...26). Keys that type nothing (Tab, Delete, arrows, Home, End, ...)
// never reach a rule. A rule rejects a character by setting it to 0.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

// What a field takes: the cars field whole numbers, Label_D nothing (it is
// derived, never typed in), the others decimals.
enum class FieldKind { WholeNumber, Decimal, Derived };
FieldKind KindOf(Field field);

// The character `key` types in `field` under its kind's rule, where the
// regional separator types as `separatorKey`:
// - a decimal field: backspace, the comma and the digits pass; the
//   separator passes too where it is another character (the point), or no
//   decimal could be typed; where the separator is the comma, a typed point
//   becomes the comma (the keypad's decimal key types a point on many
//   layouts, and "2.7" must not become "27");
// - the whole-number field: backspace and the digits pass;
// - Label_D: nothing (it is derived, never typed in).
// Anything else becomes 0: the field rejects it.
char16_t KeyTyped(Field field, char16_t key, char16_t separatorKey);

// A per-character rule, as a key-press handler applies it: it may change
// the typed character, or set it to 0 to reject it.
using CharacterRule = std::function<void(char16_t& key)>;
// The rule of `field` (KeyTyped) as a CharacterRule.
CharacterRule RuleOf(Field field, char16_t separatorKey);

// What a key press does in a field, for keys described by name as a browser
// describes them (KeyboardEvent: `key` such as "5", "Enter", "Tab"; `code`
// such as "KeyV"), with its modifiers; Meta (Command) counts as Control, as
// it does on a Mac.
enum class KeyAction {
    Pass,     // the key does what it does in any text field
    Drop,     // it types a character the field's rule rejects
    RunOk,    // Enter without Shift, Control or Alt: the OK action
    Replace,  // it types what the rule turns into other text (KeyResult::text)
};
// A desktop's key event gives the text the key types instead of a key's
// name: `isText` says so, and then `key` is that text, however long (an
// input method may send several characters in one event).
struct KeyPress {
    std::string_view key;
    std::string_view code;
    bool shift = false, control = false, alt = false, meta = false;
    bool isText = false;
};
// The characters the key types, as the desktop window derives them: the
// control characters first (Ctrl+letter by the key's place, whatever the
// keyboard layout), then a key's own character; nothing for named keys.
std::u16string TypedCharacters(const KeyPress& press);
struct KeyResult {
    KeyAction action = KeyAction::Pass;
    std::string text;  // for Replace: what the key types instead, UTF-8
};
// Where the keys are pressed. In a browser, Control (or Command) with a key
// other than the text-editing letters A, C, V, X, Y, Z is the browser's
// command (print, find, reload, zoom ...): it passes, as every key that
// types nothing does. The desktop window has no such commands: there every
// control character goes to the rule.
enum class KeyHost { Desktop, Browser };
// The key loop: Enter runs OK; each character the key types goes through
// `rule`; one rejected drops the key.
KeyResult ResultOfKey(const KeyPress& press, const CharacterRule& rule, KeyHost host);

// Typed text that arrives without key presses (a phone keyboard, an input
// method): the characters `rule` lets through, in order, as the rule types
// them (a point as the comma where that is the separator). UTF-8.
std::string KeepTypedText(std::string_view text, const CharacterRule& rule);

// Where a field says what its rule refuses instead of dropping it (the
// schedule page; the window's fields and page drop it): the text typed with
// the rule's changes (a point as the comma where that is the separator),
// each character the rule refuses kept as it was typed. UTF-8.
std::string TypedText(std::string_view text, const CharacterRule& rule);

// What such a field says of its text: the first character its rule refuses
// («o» не принимается: здесь только цифры и запятая), or a text of the
// accepted characters that is no number («1,2,3» - не число); nothing for
// a number or an empty text. `percent`: a holding rate's field, where a
// percent's sign or word may follow the number ("30 %").
std::optional<std::string> RefusedMessage(std::string_view text, FieldKind kind, const DecimalSeparator& separator,
                                          bool percent = false);

}  // namespace tarvel
