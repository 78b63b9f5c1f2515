// A price schedule answered on the window's texts: D, K, L and h as the
// window holds them after the variant's assignments (or a rate i in place
// of h), and the schedule's own terms. RunVariant answers an exercise with a
// schedule here.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "form/window_core.h"
#include "model/exercise.h"
#include "model/schedule.h"

namespace tarvel {

// The schedule page's start: the exercise's prices as a schedule's tiers
// (FROM, PRICE texts: c1 from 0, c2 from q) and the holding rate's
// start-up text.
std::vector<std::pair<std::string, std::string>> StartTiers(const WindowCore& window);
std::string StartHoldingRate(const DecimalSeparator& separator);

// The texts of the problem as the window holds them.
ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleTerms& terms);

// Answers the schedule on the window's texts: the data restated, "",
// "ОТВЕТ" and the answer's lines, or none after an error; the working with
// its table of tiers, and the chart, where asked for. Never throws the
// program's Error.
OkResult AnswerSchedule(const WindowCore& window, const ScheduleTerms& terms, const OkRequest& request);

}  // namespace tarvel
