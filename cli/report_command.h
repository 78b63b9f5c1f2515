// tarvel-report: the window's answer from the command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/exercise_run.h"
#include "io/exit_status.h"
#include "model/exercise.h"
#include "model/input_set.h"

namespace tarvel {

// What a call asks for.
struct ReportOptions {
    // The exercise: FIELD=TEXT in order; --schedule TIERS, --incremental and
    // --holding-rate RATE as its schedule.
    Exercise exercise;
    bool explain = false;                         // --explain
    bool json = false;                            // --json
    std::optional<std::string> batchPath;         // --batch FILE ("-": standard input)
    std::optional<std::string> chartPath;         // --chart FILE
    std::optional<std::string> decimalSeparator;  // --decimal-separator , or .
    // --generate N and its options, as read; the files it writes.
    std::optional<std::string> generate, seed, kind, discount, holding, tiers;
    std::optional<std::string> cardsPath, keyPath, moodlePath;
    std::optional<std::string> gradePath;  // --grade ANSWERS.csv
    std::vector<int> marks;                // --marks P3,P4,P5, read
    std::optional<std::string> student;    // --student COLUMN
    bool help = false;                     // --help
    std::string problem;                   // why the call is bad, if it is

    // Whether running it paints a chart or cards (which needs Qt's application object).
    bool PaintsChart() const;
};

// Reads the arguments (without the program name), up to --help or the
// first bad one.
ReportOptions ReadReportArguments(const std::vector<std::string>& arguments);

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
