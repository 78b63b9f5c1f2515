// tarvel-report: the window's answer from the command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/arguments.h"
#include "io/exit_status.h"
#include "model/exercise.h"
#include "model/input_set.h"

namespace tarvel {

// Runs a call: the FIELD=TEXT assignments applied in order to the window's
// start-up state, then the OK action; the report's lines go to `out`,
// messages to `err`. --explain adds the working; --chart FILE writes the
// cost chart; --json prints it all as one JSON object; --batch answers a
// CSV table of variants (from `in` for "-"). Gives the exit status.
// `regionalSeparator`: what the regional settings offer as the decimal
// separator (the program takes it as DecimalSeparator::Accept says).
int RunReport(const ReportOptions& options, const std::string& regionalSeparator, std::ostream& out, std::ostream& err,
              std::istream* in = nullptr);

// Both in one.
int RunReportCommand(const std::vector<std::string>& arguments, const std::string& regionalSeparator, std::ostream& out,
                     std::ostream& err, std::istream* in = nullptr);

}  // namespace tarvel
