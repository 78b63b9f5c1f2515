#include "methods/asked.h"

#include <utility>

namespace tarvel {

void WrongValueCatalogue::Add(std::string_view number, double value, std::string name) {
    const auto asked =
        std::find_if(asked_.begin(), asked_.end(), [&](const AskedNumber& a) { return a.name == number; });
    if (asked == asked_.end()) return;
    if (asked->value == &Answer::cycleDays && answer_.units) value *= answer_.units->daysPerPeriod;
    const std::optional<AnswerNumber>& right = answer_.*asked->value;
    if (!right || !std::isfinite(value)) return;
    if (std::abs(value - right->value) <= SameValueSlack(right->value)) return;
    mistakes_.push_back({asked->name, value, std::move(name)});
}

}  // namespace tarvel
