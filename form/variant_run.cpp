#include "form/variant_run.h"

namespace tarvel {

std::optional<std::string> VariantRun::FirstError() const {
    if (!ruleErrors.empty()) return ruleErrors.front();
    return ok.error;
}

VariantRun RunVariant(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request) {
    VariantRun run{WindowCore(separator), {}, {}};
    if (const auto& error = run.window.StartUp().error) run.ruleErrors.push_back(*error);
    for (const auto& [field, text] : assignments) {
        if (auto error = run.window.SetText(field, text).error) run.ruleErrors.push_back(std::move(*error));
    }
    run.ok = run.window.Ok(request);
    return run;
}

}  // namespace tarvel
