// The window's one price break as a method: the numbers its card asks, its
// solved steps from one run of the exercise, each step's typical mistakes
// and the catalogue of the asked numbers' wrong values. Standard C++20.
#pragma once

#include <vector>

#include "methods/asked.h"
#include "methods/exercise_run.h"
#include "methods/method.h"

namespace tarvel {

// y, R and t (a table made once).
const std::vector<AskedNumber>& PriceBreakAskedNumbers();

// The catalogue of typical mistakes of a run without an error:
//   y  the other of ym and q (the branch not taken); Q, the zone's limit;
//   R  L alone (D left out); L times the cars a day, or the litres a car,
//      in place of D;
//   t  (y - R)/D unrounded; rounded the other way (where it is not whole); y/D (R not taken off),
//      as it is and rounded; the branch not taken's t.
std::vector<WrongValue> PriceBreakWrongValues(const ExerciseRun& run, const DecimalSeparator& separator);

// The steps D, ym, TCU1, Q, zone, y, R, t of the run's texts, read once:
// the steps again on a student's numbers compute on the same inputs.
SolvedSteps PriceBreakSolved(const ExerciseRun& run, const DecimalSeparator& separator);

// The exercise run with its answer alone (no lines) and its steps solved,
// the answer and the steps computed by one model on the run's texts read
// once: each quantity computed once.
// `started`: a window at start-up, the run starts from a copy of it.
SolvedExercise PriceBreakSolvedExercise(const Assignments& assignments, const WindowCore& started);

}  // namespace tarvel
