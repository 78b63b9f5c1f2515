// The one place that picks a method by the exercise's kind: the numbers its
// card asks and its solved steps (with its mistakes), from one run.
// Standard C++20.
#pragma once

#include <optional>
#include <vector>

#include "methods/asked.h"
#include "methods/exercise_run.h"
#include "methods/method.h"
#include "model/exercise.h"

namespace tarvel {

// The numbers a card of the kind asks, in the card's order.
std::vector<AskedNumber> AskedNumbersOf(ExerciseKind kind, const std::optional<ProblemUnits>& units = std::nullopt);

// The numbers any card asks, each method's in turn (a table's columns may
// be any of them).
std::vector<AskedNumber> EveryAskedNumber();

// The method an exercise is solved by.
ExerciseKind KindOf(const Exercise& exercise);

// The typical mistakes' values of the asked numbers, from the exercise's
// run: only values other than the answer's own; none where the run has an
// error.
std::vector<WrongValue> WrongValuesOf(const ExerciseRun& run, const Exercise& exercise,
                                      const DecimalSeparator& separator);

// The exercise's steps solved from its run (`run` is RunExercise's of it).
SolvedSteps SolvedStepsOf(const ExerciseRun& run, const Exercise& exercise, const DecimalSeparator& separator);
// ... the exercise run once here.
SolvedSteps SolvedStepsOf(const Exercise& exercise, const DecimalSeparator& separator);

// The exercise run with its answer alone (OkRequest::lines false: a key's,
// which shows no report) and its steps solved from that run; the window's
// answer and steps computed by one model on the texts read once.
SolvedExercise SolveExercise(const Exercise& exercise, const DecimalSeparator& separator);
// ... from `started`, a window at start-up: a key's exercises start each
// from a copy of one.
SolvedExercise SolveExercise(const Exercise& exercise, const WindowCore& started);

}  // namespace tarvel
