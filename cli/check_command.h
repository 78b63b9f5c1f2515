// tarvel-report --check: a student's own steps checked, a verdict line a
// step in the working's order (with --hint the formula with the student's
// numbers under a step not right, with --reveal its value), or the
// verdicts as JSON; the same for every exercise and method, on its steps
// solved once.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/report_command.h"
#include "methods/method.h"
#include "model/number.h"

namespace tarvel {

// What a --check call asks, whatever the exercise.
struct CheckRequest {
    std::string steps;  // the student's SYMBOL=NUMBER pairs
    bool hints = false, reveal = false, json = false;
};

// The student's steps judged on `solved`: the verdicts on `out`, a step the
// problem does not have on `err`; the exit status (0 when every step given
// is right and none unknown).
int CheckSolvedSteps(const SolvedSteps& solved, const CheckRequest& request, const DecimalSeparator& separator,
                     std::ostream& out, std::ostream& err);

// The window's exercise or a schedule's (--check with its fields).
int RunCheckCall(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

}  // namespace tarvel
