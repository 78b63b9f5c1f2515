#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QString>

namespace tarvel {

std::u16string TypedCharacters(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (key == Qt::Key_Backspace) return u"\b";
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return u"\r";
    if (key == Qt::Key_Escape) return u"\x1b";
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return std::u16string(1, static_cast<char16_t>(key - Qt::Key_A + 1));
    }
    const QString text = event.text();
    if (text.isEmpty()) return {};
    const char16_t first = text.at(0).unicode();
    if (first < 0x20 || first == 0x7f) return {};  // Tab, Delete and the like
    return text.toStdU16String();
}

KeyPress EnterKeyPress(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    KeyPress press{enter ? "Enter" : "", ""};
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.control = modifiers.testFlag(Qt::ControlModifier);
    press.alt = modifiers.testFlag(Qt::AltModifier);
    return press;
}

}  // namespace tarvel
