#include "methods/method.h"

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

}  // namespace tarvel
