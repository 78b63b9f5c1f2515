// A problem's own words read from the texts a face gives (the command
// line's values, a batch row's cells, an address's keys) into its
// ProblemUnits, and written back: its unit, period, working days, the
// holding's period and the money; and the answer's decimals. The messages
// name the option whose value cannot be read (io/options.h).
#pragma once

#include <optional>
#include <string>

#include "model/schedule_problem.h"

namespace tarvel {

enum class Option;  // io/options.h

// A problem's unit and period read from their texts as a face gives them
// (the command line's values, a batch row's cells, an address's keys;
// none: not given): the unit as written ("л" is the garage's litres), the
// period among --period's choices, the working days in it a whole number
// up to the period's length, given only for a period longer than a day
// (its start-up, StartDaysPerPeriod, where none is), the holding's period
// among the same choices (the problem's own: none), the money as written
// ("$": the start-up's). The message of the first that cannot be read, the
// units left as far as they were read.
struct UnitTexts {
    std::optional<std::string> unit, period, days, holdingPeriod{}, currency{};
};
struct UnitFault {
    Option at;  // Unit, Period, DaysPerPeriod, HoldingPeriod or Currency
    std::string message;
};
std::optional<UnitFault> ReadUnits(const UnitTexts& texts, ProblemUnits& units);
// ... and written back: the texts of those that differ from the start-up.
UnitTexts UnitTextsOf(const ProblemUnits& units);

// The answer's decimals as a face gives them: a whole number from 0 to
// kMostDigits; the message where it is none.
std::optional<std::string> ReadDigits(const std::string& text, std::optional<int>& digits);

}  // namespace tarvel
