// The characters a Qt key event types, for the fields' key rules
// (form/key_rules.h).
#pragma once

#include <string>

class QKeyEvent;

namespace tarvel {

// The characters typed by a key press: one, or none for a key that types
// nothing (or several, where an input method sends them in one event).
// Derived from the key and its modifiers first, since Ctrl+V arrives with
// the text "\x16" from X11 but as a plain "v" from synthesized events.
std::u16string TypedCharacters(const QKeyEvent& event);

}  // namespace tarvel
