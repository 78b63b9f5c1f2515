// tarvel-report: the window's answer from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvel {

class ChartWriter;

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // an error was reported: by the OK action or a rule run
inline constexpr int kExitUsage = 2;

// Runs the command with its arguments (without the program name):
// FIELD=TEXT assignments applied in order to the window's start-up state,
// then the OK action; the report's lines go to `out`, messages to `err`.
// --explain adds the working; --chart FILE writes the cost chart through
// `charts`.
int RunReportCommand(const std::vector<std::string>& arguments, const std::string& separator,
                     std::ostream& out, std::ostream& err, ChartWriter& charts);

}  // namespace tarvel
