#include "model/consumption.h"

#include "model/extended.h"
#include "model/number.h"

namespace tarvel {

std::optional<std::string> DailyConsumption(const InputSet& inputs, Field changed, const DecimalSeparator& separator) {
    if (inputs.Text(changed).empty()) return std::nullopt;
    const double oilPerCar = ext::ToDouble(ParseNumber(inputs.Text(Field::LabeledEdit1), separator));
    const double carsPerDay = ext::ToDouble(ParseNumber(inputs.Text(Field::LabeledEdit2), separator));
    return FormatNumber(ext::Mul(oilPerCar, carsPerDay), separator);
}

std::optional<std::string> UpdateDailyConsumption(TextInputSet& inputs, Field changed,
                                                  const DecimalSeparator& separator) {
    std::optional<std::string> derived = DailyConsumption(inputs, changed, separator);
    if (derived) inputs.SetText(Field::Label_D, *derived);
    return derived;
}

}  // namespace tarvel
