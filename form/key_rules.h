// The key rules of the edit fields.
//
// A rule sees the character that a key press types, as a Windows edit
// field would receive it: a printable character, or one of the control
// characters Backspace (8), Enter (13), Escape (27) and Ctrl+A...Ctrl+Z
// (1...26). Keys that type nothing (Tab, Delete, arrows, Home, End, ...)
// never reach a rule. A rule rejects a character by setting it to 0.
#pragma once

#include <string>
#include <string_view>

#include "model/input_set.h"

namespace tarvel {

// Backspace, the comma and the digits pass; anything else becomes 0. The
// comma passes whatever the regional separator is; where that is another
// character (the point), it passes too, or no decimal could be typed. Where
// the separator is the comma, a typed point becomes the comma: the keypad's
// decimal key types a point on many layouts, and "2.7" must not become "27".
void DecimalFilter(char16_t& key, char16_t regionalSeparator = u',');
// Backspace and the digits pass; anything else becomes 0.
void WholeNumberFilter(char16_t& key);

// The regional separator as a typed character: its one UTF-16 unit, or the
// comma where it has none or several.
char16_t SeparatorKey(std::string_view separator);

// What a field takes: the cars field whole numbers, Label_D nothing (it is
// derived, never typed in), the others decimals.
enum class FieldKind { WholeNumber, Decimal, Derived };
FieldKind KindOf(Field field);

// The character `key` types in `field` under its kind's rule: itself, the
// separator for a point (DecimalFilter), or 0 where the rule rejects it.
char16_t KeyTyped(Field field, char16_t key, char16_t separatorKey);
// Whether `key` passes the rule of `field`.
bool KeyPasses(Field field, char16_t key, char16_t separatorKey);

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
struct KeyPress {
    std::string_view key;
    std::string_view code;
    bool shift = false, control = false, alt = false, meta = false;
};
// The characters the key types, as the desktop window derives them: the
// control characters first (Ctrl+letter by the key's place, whatever the
// keyboard layout), then a key's own character; nothing for named keys.
std::u16string TypedCharacters(const KeyPress& press);
// In a browser, Control (or Command) with a key other than the text-editing
// letters A, C, V, X, Y, Z is the browser's command (print, find, reload,
// zoom ...): it passes, as every key that types nothing does.
struct KeyResult {
    KeyAction action = KeyAction::Pass;
    std::string text;  // for Replace: what the key types instead, UTF-8
};
KeyResult ResultOfKey(Field field, const KeyPress& press, char16_t separatorKey);
KeyAction ActionOfKey(Field field, const KeyPress& press, char16_t separatorKey);

// Typed text that arrives without key presses (a phone keyboard, an input
// method): the characters the field's rule lets through, in order, as the
// rule types them (a point as the comma where that is the separator). UTF-8.
std::string KeepTypedText(Field field, std::string_view text, char16_t separatorKey);

}  // namespace tarvel
