/*
 * Replays an exercise on a fresh window: start-up, the assignments in order, then the answer.
 * ApplyVariant collects change-rule errors without stopping, and RunVariant still asks for the
 * answer after them. FirstError and FirstErrorAt put rule errors before the answer's own.
 */
#include "form/variant_run.h"

#include <utility>

#include "form/schedule_run.h"

namespace tarvel {

std::optional<std::string> VariantRun::FirstError() const {
    if (!ruleErrors.empty()) return ruleErrors.front();
    return ok.error;
}

std::optional<std::string> VariantRun::FirstErrorAt() const {
    // Chosen by the same test as in FirstError, so message and place belong to the same error.
    if (!ruleErrors.empty()) return firstErrorAt;
    return ok.errorAt;
}

AppliedVariant ApplyVariant(const DecimalSeparator& separator, const Assignments& assignments) {
    AppliedVariant applied{WindowCore(separator), {}, {}};
    const auto keep = [&](const FieldChange& change) {
        if (!change.error) return;
        // Must precede the push_back, since the empty list is what identifies the first error.
        if (applied.ruleErrors.empty()) applied.firstErrorAt = change.errorAt;
        applied.ruleErrors.push_back(*change.error);
    };
    keep(applied.window.StartUp());
    for (const auto& [field, text] : assignments) keep(applied.window.SetText(field, text));
    return applied;
}

VariantRun RunVariant(const DecimalSeparator& separator, const Exercise& exercise, const OkRequest& request) {
    AppliedVariant applied = ApplyVariant(separator, exercise.assignments);
    VariantRun run{std::move(applied.window), std::move(applied.ruleErrors), std::move(applied.firstErrorAt), {}};
    // Answered after the window has moved into run, on the texts as the assignments left them.
    run.ok = exercise.schedule ? AnswerSchedule(run.window, *exercise.schedule, request) : run.window.Ok(request);
    return run;
}

VariantRun RunVariant(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request) {
    return RunVariant(separator, Exercise{assignments, std::nullopt}, request);
}

}  // namespace tarvel
