#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QString>

#include "ui/UnitTarvel.h"

namespace tarvel {

DescribedKey::DescribedKey(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (key == Qt::Key_Backspace) {
        key_ = "Backspace";
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key_ = "Enter";
    } else if (key == Qt::Key_Escape) {
        key_ = "Escape";
    } else {
        key_ = FieldTextToUtf8(event.text());
        press_.isText = true;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        code_ = "Key" + std::string(1, static_cast<char>('A' + (key - Qt::Key_A)));
    press_.key = key_;
    press_.code = code_;
    press_.shift = modifiers.testFlag(Qt::ShiftModifier);
    press_.control = modifiers.testFlag(Qt::ControlModifier);
    press_.alt = modifiers.testFlag(Qt::AltModifier);
}

}  // namespace tarvel
