// tarvel-report's arguments read once, where they enter, into the values a
// call runs on: the exercise, the files, the decimal mark, the generator's
// settings and the grading's marks, each read and checked as the option
// table says; a fault kept as the call's problem (or, for the generator's
// settings, with them) until the call reports it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/variant_settings.h"
#include "methods/methods.h"
#include "model/exercise.h"
#include "model/number.h"

namespace tarvel {

// What a call asks for.
struct ReportOptions {
    // The exercise: FIELD=TEXT in order; --schedule TIERS, --incremental and
    // --holding-rate RATE as its schedule.
    Exercise exercise;
    bool explain = false;                              // --explain
    bool json = false;                                 // --json
    std::optional<std::string> batchPath;              // --batch FILE ("-": standard input)
    std::optional<std::string> chartPath;              // --chart FILE
    std::optional<DecimalSeparator> decimalSeparator;  // --decimal-separator , or .
    // --generate N with --seed, --kind, --discount, --holding and --tiers,
    // read into settings, or why they cannot be (reported as --generate's);
    // the files it writes.
    std::optional<ReadSettings> generate;
    std::optional<std::string> cardsPath, keyPath, moodlePath;
    std::optional<std::string> site;                 // --site URL
    std::optional<std::string> gradePath;            // --grade ANSWERS.csv
    const Method* method = nullptr;                  // --model NAME of the methods' table: the key's method
    std::vector<int> marks;                          // --marks P3,P4,P5
    std::optional<std::string> student;              // --student COLUMN
    std::optional<std::string> gradebookPath;        // --gradebook FILE.csv
    CarryForward carryForward = CarryForward::Full;  // --carry-forward
    std::optional<std::string> check;                // --check STEPS
    bool hints = false, reveal = false;              // --hint, --reveal
    bool help = false;                               // --help
    std::string problem;                             // why the call is bad, if it is
};

// Reads the arguments (without the program name), up to --help or the
// first bad one.
ReportOptions ReadReportArguments(const std::vector<std::string>& arguments, const Method* method = nullptr);

// Reads --marks: three whole percentages, rising, from 0 to 100; nothing for
// anything else.
std::optional<std::vector<int>> ReadMarks(std::string_view text);

}  // namespace tarvel
