// The nine fields of the exercise, read as texts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/number.h"

namespace tarvel {

// In the order of the window's form, top row first.
enum class Field {
    LabeledEdit2,  // cars serviced per day
    LabeledEdit1,  // oil per car, litres
    Label_D,       // D: daily oil consumption, litres per day (derived)
    Label_h,       // h: holding cost of one litre for one day, $
    Label_K,       // K: cost of placing one order, $
    Label_L,       // L: lead time, days
    Label_c1,      // c1: price of a litre without discount, $
    Label_c2,      // c2: price of a litre with discount, $
    Label_q,       // q: discount threshold, litres
};

inline constexpr std::array<Field, 9> kAllFields = {Field::LabeledEdit2, Field::LabeledEdit1, Field::Label_D,
                                                    Field::Label_h,      Field::Label_K,      Field::Label_L,
                                                    Field::Label_c1,     Field::Label_c2,     Field::Label_q};

// The field's name, as the window's controls are named ("Label_q").
std::string_view FieldName(Field field);
std::optional<Field> FieldByName(std::string_view name);
// What the field holds, briefly, in Russian ("порог скидки, л").
std::string_view FieldDescription(Field field);

// The text a field starts with: its number written with the decimal
// separator of the regional settings ("1,25", or "1.25" where the separator
// is the point), so that it reads back under those settings.
std::string DefaultText(Field field, const DecimalSeparator& separator);

// Where the model reads its inputs: the current text of a field, UTF-8.
// Every read asks again; nothing is cached.
class InputSet {
public:
    virtual ~InputSet() = default;
    virtual std::string Text(Field field) const = 0;
};

// An input set held in memory: for the command line and for tests.
class TextInputSet : public InputSet {
public:
    // The default texts, with the program's decimal separator.
    explicit TextInputSet(const DecimalSeparator& separator);
    std::string Text(Field field) const override;
    void SetText(Field field, std::string text);

private:
    std::array<std::string, kAllFields.size()> texts_;
};

}  // namespace tarvel
