#include "input_set.h"

namespace tarvel {

namespace {

struct FieldInfo {
    std::string_view name;
    std::string_view defaultText;
};

constexpr std::array<FieldInfo, kAllFields.size()> kFieldInfo = {{
    {"LabeledEdit2", "125"},
    {"LabeledEdit1", "1,25"},
    {"Label_D", "187,5"},
    {"Label_h", "0,02"},
    {"Label_K", "20"},
    {"Label_L", "2"},
    {"Label_c1", "3"},
    {"Label_c2", "2,5"},
    {"Label_q", "1000"},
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

std::string_view DefaultText(Field field) { return kFieldInfo[Index(field)].defaultText; }

TextInputSet::TextInputSet() {
    for (Field field : kAllFields) texts_[Index(field)] = std::string(DefaultText(field));
}

std::string TextInputSet::Text(Field field) const { return texts_[Index(field)]; }

void TextInputSet::SetText(Field field, std::string text) { texts_[Index(field)] = std::move(text); }

}  // namespace tarvel
