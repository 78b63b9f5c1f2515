#include "methods/asked.h"

namespace tarvel {

void WrongValueCatalogue::Add(std::string_view number, double value, const std::string& name) {
    for (const AskedNumber& asked : asked_) {
        if (asked.name != number) continue;
        if (asked.value == &Answer::cycleDays && answer_.units) value *= answer_.units->daysPerPeriod;
        const std::optional<AnswerNumber>& right = answer_.*asked.value;
        if (!right || !std::isfinite(value)) return;
        if (std::abs(value - right->value) <= SameValueSlack(right->value)) return;
        mistakes_.push_back({asked.name, value, name});
    }
}

}  // namespace tarvel
