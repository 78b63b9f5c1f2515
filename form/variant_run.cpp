#include "form/variant_run.h"

#include <utility>

namespace tarvel {

std::optional<std::string> VariantRun::FirstError() const {
    if (!ruleErrors.empty()) return ruleErrors.front();
    return ok.error;
}

AppliedVariant ApplyVariant(const DecimalSeparator& separator, const Assignments& assignments) {
    AppliedVariant applied{WindowCore(separator), {}};
    if (const auto& error = applied.window.StartUp().error) applied.ruleErrors.push_back(*error);
    for (const auto& [field, text] : assignments) {
        if (auto error = applied.window.SetText(field, text).error) applied.ruleErrors.push_back(std::move(*error));
    }
    return applied;
}

VariantRun RunVariant(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request) {
    AppliedVariant applied = ApplyVariant(separator, assignments);
    VariantRun run{std::move(applied.window), std::move(applied.ruleErrors), {}};
    run.ok = run.window.Ok(request);
    return run;
}

}  // namespace tarvel
