// tarvel-report --grade: a class's answers graded against a key read from a
// file or made again from its seed; the summary drawn with --chart.
#pragma once

#include <iosfwd>

#include "cli/report_command.h"
#include "model/number.h"

namespace tarvel {

int RunGradeCall(const ReportOptions& options, const DecimalSeparator& separator, std::ostream& out, std::ostream& err,
                 std::istream* in);

}  // namespace tarvel
