/*
 * Takes an exercise from a start-up window to an answer. ApplyAssignments makes or copies a
 * window, and Apply runs its start-up and then sets the texts in order, gathering rule errors
 * without stopping at them. RunOf moves the outcome into an ExerciseRun with an empty ok, which
 * AnswerOn fills from the window's OK or from AnswerSchedule. The answer reads the texts left in
 * the window, so the assignments must come first.
 */
#include "methods/exercise_run.h"

#include <utility>

#include "answer/schedule_answer.h"

namespace tarvel {

std::vector<TierTexts> StartTiers(const WindowCore& window) {
    return {{"0", window.Text(Field::Label_c1)}, {window.Text(Field::Label_q), window.Text(Field::Label_c2)}};
}

// Uses the caller's separator so the text fits the other numbers of the window: a comma gives
// 0,01.
std::string StartHoldingRate(const DecimalSeparator& separator) { return "0" + separator.Text() + "01"; }

ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleTerms& terms) {
    ScheduleTexts texts;
    texts.demand = window.Text(Field::Label_D);
    texts.orderCost = window.Text(Field::Label_K);
    texts.leadTime = window.Text(Field::Label_L);
    // The flag and the text below hang on the same condition, so the reader of these texts can
    // tell a rate from a cost.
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
    // Chooses by ruleErrors, as FirstError does, so that place and message belong to the same
    // error. A rule's error without a place gives none, not the answer's place.
    if (!ruleErrors.empty()) return firstErrorAt;
    return ok.errorAt;
}

namespace {

// The assignments applied to `applied`'s window as it starts.
void Apply(AppliedFields& applied, const Assignments& assignments) {
    const auto keep = [&](const FieldChange& change) {
        if (!change.error) return;
        // Must come before the push_back, because the empty list is what marks the first error.
        if (applied.ruleErrors.empty()) applied.firstErrorAt = change.errorAt;
        applied.ruleErrors.push_back(*change.error);
    };
    keep(applied.window.StartUp());
    for (const auto& [field, text] : assignments) keep(applied.window.SetText(field, text));
}

ExerciseRun RunOf(AppliedFields applied) {
    return {std::move(applied.window), std::move(applied.ruleErrors), std::move(applied.firstErrorAt), {}};
}

// OK, or the schedule's answer, on the run's texts.
void AnswerOn(ExerciseRun& run, const Exercise& exercise, const OkRequest& request) {
    run.ok = exercise.schedule
                 ? AnswerSchedule(ScheduleTextsOf(run.window, *exercise.schedule), run.window.Separator(), request)
                 : run.window.Ok(request);
}

}  // namespace

AppliedFields ApplyAssignments(const DecimalSeparator& separator, const Assignments& assignments) {
    AppliedFields applied{WindowCore(separator), {}, {}};
    Apply(applied, assignments);
    return applied;
}

AppliedFields ApplyAssignments(const WindowCore& started, const Assignments& assignments) {
    AppliedFields applied{started, {}, {}};
    Apply(applied, assignments);
    return applied;
}

ExerciseRun AppliedRun(const WindowCore& started, const Assignments& assignments) {
    return RunOf(ApplyAssignments(started, assignments));
}

ExerciseRun RunExercise(const DecimalSeparator& separator, const Exercise& exercise, const OkRequest& request) {
    ExerciseRun run = RunOf(ApplyAssignments(separator, exercise.assignments));
    AnswerOn(run, exercise, request);
    return run;
}

ExerciseRun RunExercise(const WindowCore& started, const Exercise& exercise, const OkRequest& request) {
    ExerciseRun run = AppliedRun(started, exercise.assignments);
    AnswerOn(run, exercise, request);
    return run;
}

ExerciseRun RunExercise(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request) {
    // Without schedule terms AnswerOn takes the window's own OK.
    return RunExercise(separator, Exercise{assignments, std::nullopt}, request);
}

}  // namespace tarvel
