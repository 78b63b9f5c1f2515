// A price schedule's answer, as OK gives it: the problem read from its
// texts, solved, restated and answered, with the working and the chart where
// asked for. An exercise with a schedule is answered here (methods/exercise_run.h
// gives it the window's texts).
#pragma once

#include "answer/ok_result.h"
#include "model/number.h"
#include "model/schedule.h"

namespace tarvel {

// The data restated, "", "ОТВЕТ" and the answer's lines, or none after an
// error; the working with its table of tiers, and the chart, where asked
// for. Never throws the program's Error.
OkResult AnswerSchedule(const ScheduleTexts& texts, const DecimalSeparator& separator, const OkRequest& request);

}  // namespace tarvel
