// A price schedule answered on the window's texts: D, K, L and h as the
// window holds them after the variant's assignments (or a rate i in place
// of h), and the schedule's own terms. RunVariant answers an exercise with a
// schedule here.
#pragma once

#include "form/window_core.h"
#include "model/exercise.h"
#include "model/schedule.h"

namespace tarvel {

// The texts of the problem as the window holds them.
ScheduleTexts ScheduleTextsOf(const WindowCore& window, const ScheduleTerms& terms);

// Answers the schedule on the window's texts: the data restated, "",
// "ОТВЕТ" and the answer's lines, or none after an error; the working with
// its table of tiers, and the chart, where asked for. Never throws the
// program's Error.
OkResult AnswerSchedule(const WindowCore& window, const ScheduleTerms& terms, const OkRequest& request);

}  // namespace tarvel
