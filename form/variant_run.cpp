#include "form/variant_run.h"

#include <utility>

namespace tarvel {

std::optional<std::string> VariantRun::FirstError() const {
    if (!ruleErrors.empty()) return ruleErrors.front();
    return ok.error;
}

AppliedVariant ApplyVariant(const DecimalSeparator& separator, const Assignments& assignments) {
    AppliedVariant applied{WindowCore(separator), {}, {}};
    const auto keep = [&](const FieldChange& change) {
        if (!change.error) return;
        if (applied.ruleErrors.empty()) applied.firstErrorAt = change.errorAt;
        applied.ruleErrors.push_back(*change.error);
    };
    keep(applied.window.StartUp());
    for (const auto& [field, text] : assignments) keep(applied.window.SetText(field, text));
    return applied;
}

VariantRun RunVariant(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request) {
    AppliedVariant applied = ApplyVariant(separator, assignments);
    VariantRun run{std::move(applied.window), std::move(applied.ruleErrors), {}};
    run.ok = run.window.Ok(request);
    return run;
}

}  // namespace tarvel
