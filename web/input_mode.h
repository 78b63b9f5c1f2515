// The keyboard a phone shows for a field: HTML's inputmode for its kind.
#pragma once

#include <string_view>

#include "form/key_rules.h"

namespace tarvel {

inline std::string_view InputMode(FieldKind kind) {
    switch (kind) {
        case FieldKind::WholeNumber:
            return "numeric";
        case FieldKind::Decimal:
            return "decimal";
        case FieldKind::Derived:
            break;
    }
    return "none";
}

}  // namespace tarvel
