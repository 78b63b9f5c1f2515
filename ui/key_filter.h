// The characters a Qt key event types, for the fields' key rules
// (form/key_rules.h).
#pragma once

#include <string>

#include "form/key_rules.h"

class QKeyEvent;

namespace tarvel {

// The characters typed by a key press: one, or none for a key that types
// nothing (or several, where an input method sends them in one event).
// Derived from the key and its modifiers first, since Ctrl+V arrives with
// the text "\x16" from X11 but as a plain "v" from synthesized events.
std::u16string TypedCharacters(const QKeyEvent& event);

// The press of Enter (the main key or the keypad's) as the key rules
// describe keys, with Shift, Control and Alt; any other key as one with no
// name. Qt's Meta is not the Mac's Command key (Qt reports that as
// Control), so it is left out.
KeyPress EnterKeyPress(const QKeyEvent& event);

}  // namespace tarvel
