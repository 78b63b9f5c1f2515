// One exercise run as the window runs it: the start-up
// state, the fields' texts set in order as if pasted (each with its change
// rule), then OK, or the schedule's answer where the exercise has one.
// tarvel-report's single call, its batch, the pages and the tests all run
// exercises through here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/window_core.h"
#include "methods/method.h"
#include "model/exercise.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

// The schedule page's start: the exercise's prices as a schedule's tiers
// (FROM, PRICE texts: c1 from 0, c2 from q) and the holding rate's
// start-up text.
std::vector<TierTexts> StartTiers(const WindowCore& window);
std::string StartHoldingRate(const DecimalSeparator& separator);

// A schedule's texts as the window holds them: D, K, L and h after the
// exercise's assignments (or a rate i in place of h), and the schedule's
// own terms.
ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleTerms& terms);

// The texts after the assignments, and the change rules' messages, in
// order (start-up first).
struct AppliedFields {
    WindowCore window;
    std::vector<std::string> ruleErrors;
    std::optional<std::string> firstErrorAt;  // where the first rule's error arose
};
AppliedFields ApplyAssignments(const DecimalSeparator& separator, const Assignments& assignments);
// ... from `started`, a window at start-up (WindowCore(separator)): many
// exercises (a key's) start each from a copy of one.
AppliedFields ApplyAssignments(const WindowCore& started, const Assignments& assignments);

struct ExerciseRun {
    WindowCore window;                        // the texts after the assignments
    std::vector<std::string> ruleErrors;      // the change rules' messages, in order (start-up first)
    std::optional<std::string> firstErrorAt;  // where the first rule's error arose
    OkResult ok;                              // OK (or the schedule's answer) on those texts

    // The first message shown: a rule's, or the answer's.
    std::optional<std::string> FirstError() const;
    // ... and where it arose.
    std::optional<std::string> FirstErrorAt() const;
};

// The fields applied as RunExercise applies them, OK not yet run (`ok`
// empty): for a method that answers on a model of its own.
ExerciseRun AppliedRun(const WindowCore& started, const Assignments& assignments);

// Runs an exercise; never throws the program's Error.
ExerciseRun RunExercise(const DecimalSeparator& separator, const Exercise& exercise, const OkRequest& request = {});
// ... from `started`, a window at start-up.
ExerciseRun RunExercise(const WindowCore& started, const Exercise& exercise, const OkRequest& request = {});
// The window's one-break exercise.
ExerciseRun RunExercise(const DecimalSeparator& separator, const Assignments& assignments,
                        const OkRequest& request = {});

// An exercise run and its steps solved from it (SolveExercise, solved.h).
struct SolvedExercise {
    ExerciseRun run;
    SolvedSteps solved;
};

}  // namespace tarvel
