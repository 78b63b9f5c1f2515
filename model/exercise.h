// One exercise as the user gives it: the window's field texts, set in order
// from the window's start-up state as if pasted, and, where the prices are a
// schedule in place of the window's one break, the schedule's terms. The
// window's one-break exercise is the value without a schedule. Every face
// reads it from its own form (command-line arguments, a batch row, a page's
// address) and runs it the same way (methods/exercise_run.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/input_set.h"
#include "model/schedule.h"

namespace tarvel {

// The exercise's one-break form (the window's nine fields), or a price
// schedule: which method answers it.
enum class ExerciseKind { Window, Schedule };

// Field texts in the order they are set.
using Assignments = std::vector<std::pair<Field, std::string>>;

// A price schedule in place of the window's prices c1, c2 and threshold q.
struct ScheduleTerms {
    std::string tiers;  // the schedule's text, "0:3 500:2,5"
    DiscountKind discount = DiscountKind::AllUnits;
    std::optional<std::string> holdingRate;  // i's text, in place of h
    ProblemUnits units;                      // the problem's unit and period (the garage's: litres a day)
    std::optional<int> digits;               // the answer's decimals, 0 to kMostDigits; none: all

    bool operator==(const ScheduleTerms&) const = default;
};

struct Exercise {
    Assignments assignments;
    std::optional<ScheduleTerms> schedule;

    bool operator==(const Exercise&) const = default;
};

}  // namespace tarvel
