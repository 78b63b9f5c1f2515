// An exercise written as tarvel-report's arguments and as the schedule
// page's address, and read back from the address: the fields' texts and a
// schedule's terms under the option table's names and keys (io/options.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/exercise.h"

namespace tarvel {

// An exercise as tarvel-report's arguments: FIELD=TEXT in order, then
// --schedule TIERS, --incremental and --holding-rate RATE where it has a
// schedule.
std::vector<std::string> ArgumentsOf(const Exercise& exercise);

// A page's address: its keys and texts, in order.
using AddressQuery = std::vector<std::pair<std::string, std::string>>;

// The schedule page's address of an exercise with a schedule: the texts of
// D, K, L and h (h not with a holding rate) under their keys (D, K, L, h),
// then the schedule's options' under theirs (rate, discount=incremental,
// tiers). Nothing for an exercise without a schedule.
AddressQuery ScheduleAddressOf(const Exercise& exercise);

// An address's exercise: the fields of known keys in the order D, K, L, h,
// and a schedule where the address gives its tiers. Other keys are left.
Exercise ExerciseOfScheduleAddress(const AddressQuery& query);

// A problem's unit, period, working days, holding's period and money in an
// address, under the option table's keys: those that differ from the
// start-up, in that order, added to `query`; and read back (a key given
// twice: its first value), the start-up's where the address cannot give
// them, as an unknown key is left.
void AddUnitsTo(AddressQuery& query, const ProblemUnits& units);
ProblemUnits UnitsOfAddress(const AddressQuery& query);

}  // namespace tarvel
