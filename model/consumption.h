// The daily consumption rule: D = oil per car x cars per day, kept up to
// date whenever either source field changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/input_set.h"

namespace tarvel {

// The fields whose every change runs the rule: oil per car and cars a day.
constexpr bool RecomputesDailyConsumption(Field changed) {
    return changed == Field::LabeledEdit1 || changed == Field::LabeledEdit2;
}

// Start-up runs the rule once, as a change of the cars field, so that
// Label_D starts as the product of the initial texts.
inline constexpr Field kStartUpChange = Field::LabeledEdit2;

// The new text of Label_D after `changed` (LabeledEdit1 or LabeledEdit2)
// changed, or nothing when the changed field is empty (Label_D then keeps
// its text). Reads LabeledEdit1, then LabeledEdit2; throws Error when
// either does not convert, and Label_D must then keep its text too.
std::optional<std::string> DailyConsumption(const InputSet& inputs, Field changed, const DecimalSeparator& separator);

// The rule run on a set of texts, as a change handler runs it: Label_D takes
// the new text, if there is one, which is also returned. Throws Error as
// DailyConsumption does, leaving Label_D as it was.
std::optional<std::string> UpdateDailyConsumption(TextInputSet& inputs, Field changed,
                                                  const DecimalSeparator& separator);

}  // namespace tarvel
