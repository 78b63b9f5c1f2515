#include "methods/method.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

std::vector<StepMistake> MistakesAt(std::span<const MistakeRule> rules, const std::string& symbol, const At& at) {
    std::vector<StepMistake> found;
    for (const MistakeRule& rule : rules) {
        const bool indexed = rule.indexed && symbol.rfind(rule.step, 0) == 0 && symbol.size() > rule.step.size() &&
                             symbol[rule.step.size()] >= '0' && symbol[rule.step.size()] <= '9';
        if (!indexed && !(!rule.indexed && symbol == rule.step)) continue;
        const std::string tier = indexed ? symbol.substr(rule.step.size()) : "";
        const std::optional<double> value = rule.value(at, tier);
        if (!value || !std::isfinite(*value)) continue;
        std::string name(rule.name);
        for (std::size_t place = name.find('#'); place != std::string::npos; place = name.find('#'))
            name.replace(place, 1, tier);
        found.push_back({std::move(name), *value});
    }
    return found;
}

std::vector<std::optional<double>> SolvedSteps::ValuesOn(const StepValues& assumed) const {
    if (valuesOn) return valuesOn(assumed);
    const std::vector<Step> on = stepsOn(assumed);
    std::vector<std::optional<double>> values;
    values.reserve(steps.size());
    for (const Step& step : steps) {
        const auto found = std::find_if(on.begin(), on.end(),
                                        [&](const Step& s) { return s.definition.symbol == step.definition.symbol; });
        values.push_back(found == on.end() ? std::nullopt : found->value);
    }
    return values;
}

std::optional<double> SolvedSteps::ValueOn(const StepValues& assumed, std::size_t step) const {
    if (valueOn) return valueOn(assumed, step);
    const std::vector<std::optional<double>> values = ValuesOn(assumed);
    return step < values.size() ? values[step] : std::nullopt;
}

}  // namespace tarvel
