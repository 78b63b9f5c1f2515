#include "model/consumption.h"

#include "model/error.h"
#include "model/extended.h"
#include "model/number.h"

namespace tarvel {

std::optional<std::string> DailyConsumption(const InputSet& inputs, Field changed, const DecimalSeparator& separator) {
    if (inputs.Text(changed).empty()) return std::nullopt;
    const auto read = [&](Field field) {
        return Located(FieldName(field), [&] { return ext::ToDouble(ParseNumber(inputs.Text(field), separator)); });
    };
    const double oilPerCar = read(Field::LabeledEdit1);
    const double carsPerDay = read(Field::LabeledEdit2);
    return Located("D", [&] { return FormatNumber(ext::Mul(oilPerCar, carsPerDay), separator); });
}

std::optional<std::string> UpdateDailyConsumption(TextInputSet& inputs, Field changed,
                                                  const DecimalSeparator& separator) {
    std::optional<std::string> derived = DailyConsumption(inputs, changed, separator);
    if (derived) inputs.SetText(Field::Label_D, *derived);
    return derived;
}

}  // namespace tarvel
