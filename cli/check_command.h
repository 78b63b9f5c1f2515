// tarvel-report --check: a student's own steps of the exercise checked, a
// verdict line a step in the working's order (with --hint the formula with
// the student's numbers under a step not right, with --reveal its value),
// or the verdicts as JSON.
#pragma once

#include <iosfwd>

#include "cli/report_command.h"
#include "model/number.h"

namespace tarvel {

int RunCheckCall(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err);

}  // namespace tarvel
