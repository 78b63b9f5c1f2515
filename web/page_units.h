// What the pages that state a problem in its own words share, through
// Emscripten's bindings: the controls of its unit, period, working days,
// holding's period and money read into its units (as far as they can be,
// for their captions; or whole, with the message of the first that cannot
// be), a period's working days at its start-up, the units an address gives
// written back for the controls, and the units' part of an address.
#pragma once

#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>

#include "io/unit_texts.h"

namespace tarvel::page {

// The controls' texts as a page passes them: {unit, period, days,
// holdingPeriod, currency}, each a text or null (days null for a day; the
// holding's period "": the demand's).
UnitTexts UnitTextsFrom(const emscripten::val& units);

// The units of the controls' texts as far as they can be read: the words
// of their captions.
ProblemUnits CaptionUnits(const std::string& unit, const std::string& period, const std::string& holdingPeriod,
                          const std::string& currency);

// A period's working days at its start-up (a day's 1).
int StartDays(const std::string& period);

// Units as the controls take them: {unit, period, days, holdingPeriod,
// currency}, each the text of one that differs from the start-up, or null.
emscripten::val UnitsView(const ProblemUnits& units);

// The control a unit's fault names, by its id on the page: "Unit",
// "DaysPerPeriod", ...
std::string_view ControlOf(const UnitFault& fault);

}  // namespace tarvel::page
