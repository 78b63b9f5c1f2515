#include "methods/exercise_run.h"

#include <utility>

#include "answer/schedule_answer.h"

namespace tarvel {

std::vector<TierTexts> StartTiers(const WindowCore& window) {
    return {{"0", window.Text(Field::Label_c1)}, {window.Text(Field::Label_q), window.Text(Field::Label_c2)}};
}

std::string StartHoldingRate(const DecimalSeparator& separator) { return "0" + separator.Text() + "01"; }

ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleTerms& terms) {
    ScheduleTexts texts;
    texts.demand = window.Text(Field::Label_D);
    texts.orderCost = window.Text(Field::Label_K);
    texts.leadTime = window.Text(Field::Label_L);
    texts.holdingIsRate = terms.holdingRate.has_value();
    texts.holding = terms.holdingRate ? *terms.holdingRate : window.Text(Field::Label_h);
    texts.discount = terms.discount;
    texts.tiers = terms.tiers;
    texts.units = terms.units;
    texts.digits = terms.digits;
    return texts;
}

std::optional<std::string> ExerciseRun::FirstError() const {
    if (!ruleErrors.empty()) return ruleErrors.front();
    return ok.error;
}

std::optional<std::string> ExerciseRun::FirstErrorAt() const {
    if (!ruleErrors.empty()) return firstErrorAt;
    return ok.errorAt;
}

AppliedFields ApplyAssignments(const DecimalSeparator& separator, const Assignments& assignments) {
    AppliedFields applied{WindowCore(separator), {}, {}};
    const auto keep = [&](const FieldChange& change) {
        if (!change.error) return;
        if (applied.ruleErrors.empty()) applied.firstErrorAt = change.errorAt;
        applied.ruleErrors.push_back(*change.error);
    };
    keep(applied.window.StartUp());
    for (const auto& [field, text] : assignments) keep(applied.window.SetText(field, text));
    return applied;
}

ExerciseRun AppliedRun(const DecimalSeparator& separator, const Assignments& assignments) {
    AppliedFields applied = ApplyAssignments(separator, assignments);
    return {std::move(applied.window), std::move(applied.ruleErrors), std::move(applied.firstErrorAt), {}};
}

ExerciseRun RunExercise(const DecimalSeparator& separator, const Exercise& exercise, const OkRequest& request) {
    ExerciseRun run = AppliedRun(separator, exercise.assignments);
    run.ok = exercise.schedule ? AnswerSchedule(ScheduleTextsOf(run.window, *exercise.schedule), separator, request)
                               : run.window.Ok(request);
    return run;
}

ExerciseRun RunExercise(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request) {
    return RunExercise(separator, Exercise{assignments, std::nullopt}, request);
}

}  // namespace tarvel
