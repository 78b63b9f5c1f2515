// Key filters of the edit fields.
//
// A filter sees the character that a key press types, as a Windows edit
// field would receive it: a printable character, or one of the control
// characters Backspace (8), Enter (13), Escape (27) and Ctrl+A...Ctrl+Z
// (1...26). Keys that type nothing (Tab, Delete, arrows, Home, End, ...)
// never reach a filter. A filter rejects a character by setting it to 0.
#pragma once

#include <string>

class QKeyEvent;

namespace tarvel {

// The characters typed by a key press: one, or none for a key that types
// nothing (or several, where an input method sends them in one event).
// Derived from the key and its modifiers first, since Ctrl+V arrives with
// the text "\x16" from X11 but as a plain "v" from synthesized events.
std::u16string TypedCharacters(const QKeyEvent& event);

// Backspace, the comma and the digits pass; anything else becomes 0. The
// comma passes whatever the regional separator is; where that is another
// character (the point), it passes too, or no decimal could be typed.
void DecimalFilter(char16_t& key, char16_t regionalSeparator = u',');
// Backspace and the digits pass; anything else becomes 0.
void WholeNumberFilter(char16_t& key);

}  // namespace tarvel
