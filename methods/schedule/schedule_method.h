// A price schedule as a method: the numbers its card asks, its solved
// steps from one run of the exercise (the schedule read once), each step's
// typical mistakes and the catalogue of the asked numbers' wrong values.
// Standard C++20.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "methods/asked.h"
#include "methods/exercise_run.h"
#include "methods/method.h"
#include "model/schedule.h"

namespace tarvel {

// The mistake of a holding given for its own period and used unconverted
// (the catalogue's and the check's name).
inline constexpr std::string_view kUnconvertedHolding = "хранение не пересчитано на период спроса";

// y, c, j, R and t0 (in working days where the period is longer than a day).
std::vector<AskedNumber> ScheduleAskedNumbers(const std::optional<ProblemUnits>& units);

// The run's schedule read (an unreadable one: none).
std::optional<ScheduleProblem> ScheduleProblemOf(const ExerciseRun& run, const ScheduleTerms& terms,
                                                 const DecimalSeparator& separator);

// The catalogue of typical mistakes of a run without an error: each other
// candidate (its y, t0, price and tier); the tier's EOQ where its break is
// the answer, and its break where its EOQ is; the other discount
// (all-units for incremental and the reverse); with a holding rate, the
// holding at the first tier's price for every tier; R = D·L where orders
// are in transit; with the holding for its own period, h (or i) taken for
// the demand's period unconverted.
std::vector<WrongValue> ScheduleWrongValues(const ExerciseRun& run, const std::optional<ScheduleProblem>& problem);

// Each tier's steps, then j, y, c, t0, n, Le and R, of the schedule read
// once: the steps again on a student's numbers compute on the same problem.
SolvedSteps ScheduleSolved(const ExerciseRun& run, const ScheduleTerms& terms, const DecimalSeparator& separator);

}  // namespace tarvel
