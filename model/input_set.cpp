/*
 * Looks up each field's name, default text and description in one constant table, and keeps the
 * current texts in memory. A field's enumerator value indexes both the table and the stored texts.
 * A new set starts from the defaults, written with the given separator, and SetText then replaces
 * single entries.
 */
#include "model/input_set.h"

namespace tarvel {

namespace {

struct FieldInfo {
    std::string_view name;
    std::string_view defaultText;  // with a decimal comma
    std::string_view description;
};

// Rows must follow the order of Field's enumerators: a swapped pair would still compile but give
// each field the other's texts.
constexpr std::array<FieldInfo, kAllFields.size()> kFieldInfo = {{
    {"LabeledEdit2", "125", "машин в день"},
    {"LabeledEdit1", "1,25", "масла на машину, л"},
    {"Label_D", "187,5", "дневное потребление D, л"},
    {"Label_h", "0,02", "хранение 1 л в день, $"},
    {"Label_K", "20", "размещение заказа, $"},
    {"Label_L", "2", "срок выполнения заказа, дней"},
    {"Label_c1", "3", "цена 1 л без скидки, $"},
    {"Label_c2", "2,5", "цена 1 л со скидкой, $"},
    {"Label_q", "1000", "порог скидки, л"},
}};

constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

}  // namespace

std::string_view FieldName(Field field) { return kFieldInfo[Index(field)].name; }

std::optional<Field> FieldByName(std::string_view name) {
    for (Field field : kAllFields) {
        if (FieldName(field) == name) return field;
    }
    return std::nullopt;
}

std::string_view FieldDescription(Field field) { return kFieldInfo[Index(field)].description; }

std::string DefaultText(Field field, const DecimalSeparator& separator) {
    const std::string_view text = kFieldInfo[Index(field)].defaultText;
    std::string result;
    for (char c : text) {
        if (c == ',') {
            // Appended as a string because the separator can take several UTF-8 bytes; with a
            // point, "187,5" becomes "187.5".
            result += separator.Text();
        } else {
            result += c;
        }
    }
    return result;
}

TextInputSet::TextInputSet(const DecimalSeparator& separator) {
    for (Field field : kAllFields) texts_[Index(field)] = DefaultText(field, separator);
}

std::string TextInputSet::Text(Field field) const { return texts_[Index(field)]; }

// Takes any text unchecked, even one that is not a number.
void TextInputSet::SetText(Field field, std::string text) { texts_[Index(field)] = std::move(text); }

}  // namespace tarvel
