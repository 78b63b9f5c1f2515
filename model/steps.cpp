#include "model/steps.h"

#include <algorithm>
#include <functional>

#include "model/error.h"
#include "model/extended.h"
#include "model/price_break.h"

namespace tarvel {

std::optional<double> ValueOf(const StepValues& values, std::string_view symbol) {
    const auto found = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == symbol; });
    if (found == values.end()) return std::nullopt;
    return found->second;
}

namespace {

// The window's steps, in the working's order.
const std::vector<StepSpec>& WindowSpecs() {
    static const std::vector<StepSpec> specs = {
        {"D", "дневной спрос", "n·v (автомобилей в день · литров на каждый)", {}, StepRule::Hundredths, "л в сутки"},
        {"ym", "экономичный размер заказа", "√(2·K·D/h)", {"D"}, StepRule::Hundredths, "л"},
        {"TCU1",
         "затраты в сутки при ym по цене c1",
         "c1·D + K·D/ym + h·ym/2",
         {"D", "ym"},
         StepRule::Hundredths,
         "$ в сутки"},
        {"Q",
         "граница 2 и 3 зон",
         "больший корень уравнения c2·D + K·D/Q + h·Q/2 = TCU1",
         {"D", "ym", "TCU1"},
         StepRule::Hundredths,
         "л"},
        {"zone", "зона порога q", "1, если q < ym; 2, если ym ≤ q < Q; иначе 3", {"ym", "Q"}, StepRule::Whole, ""},
        {"y", "размер заказа", "q в 2 зоне, иначе ym", {"ym", "zone"}, StepRule::Hundredths, "л"},
        {"R", "точка заказа", "D·L", {"D"}, StepRule::Hundredths, "л"},
        {"t", "интервал между заказами", "round((y − R)/D)", {"D", "y", "R"}, StepRule::Whole, "сут."},
    };
    return specs;
}

AssumedSteps Assumed(const StepValues& values) {
    AssumedSteps assumed;
    assumed.d = ValueOf(values, "D");
    assumed.ym = ValueOf(values, "ym");
    assumed.tcu1 = ValueOf(values, "TCU1");
    assumed.limit = ValueOf(values, "Q");
    if (const std::optional<double> zone = ValueOf(values, "zone"); zone && (*zone == 1 || *zone == 2 || *zone == 3)) {
        assumed.zone = static_cast<Zone>(static_cast<int>(*zone));
    }
    assumed.y = ValueOf(values, "y");
    assumed.r = ValueOf(values, "R");
    return assumed;
}

bool IsSymbolByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::vector<Step> WindowSteps(const InputSet& inputs, const DecimalSeparator& separator, const StepValues& assumed) {
    std::vector<Step> steps;  // each computed on the assumed values of the others

    for (const StepSpec& spec : WindowSpecs()) {
        StepValues without;
        for (const auto& value : assumed) {
            if (value.first != spec.symbol) without.push_back(value);
        }
        const PriceBreakModel model(inputs, separator, Assumed(without));
        const std::function<double()> computations[] = {
            [&] { return ext::ToDouble(model.Read(Field::Label_D)); },
            [&] { return model.EconomicQuantity(); },
            [&] { return model.CostAtEconomicQuantity(); },
            [&] { return model.ZoneLimit(); },
            [&] { return static_cast<double>(static_cast<int>(model.ThresholdZone())); },
            [&] { return model.OrderQuantity(); },
            [&] { return model.ReorderPoint(); },
            [&] { return model.OrderInterval(); },
        };
        Step step{spec, std::nullopt, std::nullopt};
        const auto index = static_cast<std::size_t>(&spec - WindowSpecs().data());
        step.error = DisplayedError([&] { step.value = computations[index](); });
        steps.push_back(std::move(step));
    }
    return steps;
}

StepValues WindowData(const InputSet& inputs, const DecimalSeparator& separator) {
    const PriceBreakModel model(inputs, separator);
    StepValues data;
    for (const auto& [symbol, field] :
         {std::pair{"n", Field::LabeledEdit2}, std::pair{"v", Field::LabeledEdit1}, std::pair{"K", Field::Label_K},
          std::pair{"h", Field::Label_h}, std::pair{"L", Field::Label_L}, std::pair{"q", Field::Label_q},
          std::pair{"c1", Field::Label_c1}, std::pair{"c2", Field::Label_c2}}) {
        DisplayedError([&] { data.emplace_back(symbol, ext::ToDouble(model.Read(field))); });
    }
    return data;
}

std::string FilledExpression(const StepSpec& spec, const StepValues& values, const DecimalSeparator& separator) {
    const std::string& expression = spec.expression;
    std::string filled;
    for (std::size_t at = 0; at < expression.size();) {
        if (!IsSymbolByte(expression[at])) {
            filled += expression[at++];
            continue;
        }
        std::size_t end = at;
        while (end < expression.size() && IsSymbolByte(expression[end])) ++end;
        const std::string word = expression.substr(at, end - at);
        const std::optional<double> value = word == spec.symbol ? std::nullopt : ValueOf(values, word);
        filled += value ? FormatNumber(*value, separator) : word;
        at = end;
    }
    return filled;
}

}  // namespace tarvel
