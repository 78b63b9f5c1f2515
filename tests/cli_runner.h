// tarvel-report's command run in process, for the command's tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/report_command.h"

namespace tarvel::testing {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The command with `arguments`, the regional settings offering `separator`,
// and `input` on its standard input.
inline Outcome RunCall(const std::vector<std::string>& arguments, const std::string& separator = ",",
                       const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunReportCommand(arguments, separator, out, err, &in);
    return {status, out.str(), err.str()};
}

// A text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace tarvel::testing
