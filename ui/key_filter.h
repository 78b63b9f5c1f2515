// A Qt key event described as the fields' key rules describe key presses
// (form/key_rules.h), for the core's key loop.
#pragma once

#include <string>

#include "form/key_rules.h"

class QKeyEvent;

namespace tarvel {

// Backspace, Enter (the main key or the keypad's) and Escape by name; a
// Control+letter by the key's place ("KeyV"), whatever the layout, since
// Ctrl+V arrives with the text "\x16" from X11 but as a plain "v" from
// synthesized events; any other key as the text it types. Shift, Control
// and Alt as they are; Qt's Meta is not the Mac's Command key (Qt reports
// that as Control), so it is left out.
class DescribedKey {
public:
    explicit DescribedKey(const QKeyEvent& event);
    DescribedKey(const DescribedKey&) = delete;
    DescribedKey& operator=(const DescribedKey&) = delete;
    const KeyPress& Press() const { return press_; }

private:
    std::string key_, code_;  // what press_ points into
    KeyPress press_;
};

}  // namespace tarvel
