// A student's own working checked step by step: each step given right,
// right on the student's own earlier numbers (the error carried forward,
// so that one slip costs one step), a typical mistake named, or wrong;
// with a hint (the formula with the student's numbers put in) and, on
// request only, the step's own value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classwork/check_written.h"
#include "methods/method.h"
#include "model/exercise.h"
#include "model/number.h"
#include "model/steps.h"
#include "report/judgement.h"

namespace tarvel {

// Blank: a step not written (with CheckOptions::everyStep), its hint and,
// where asked, its value.
// (report/judgement.h, the grading's vocabulary too).
using VerdictKind = Judgement;

// A verdict's kind as the JSON and the pages name it: "right", "rightOnYours",
// "mistake", "wrong", "unread", "blank".
std::string_view VerdictName(VerdictKind kind);

struct StepVerdict {
    StepDefinition definition;
    std::string written;          // the student's text
    std::optional<double> value;  // as read
    VerdictKind kind = VerdictKind::Wrong;
    std::vector<std::string> yours;     // RightOnYours: the student's earlier steps it was judged on
    std::vector<std::string> mistakes;  // Mistake: the names of those it matches
    std::string text;  // "верно", "верно при вашем ym = 600", "неверно: ...", "не прочитано: ..."
    std::string hint;                  // "TCU1 = c1·D + ... = 3·156,25 + ..."
    std::optional<std::string> shown;  // the step's own value, where it was asked for
};

struct CheckOptions {
    bool reveal = false;                // show each wrong step's own value
    std::vector<std::string> revealed;  // ... or those of these steps
    bool everyStep = false;             // a verdict for the steps not written too (Blank)
    bool hints = true;                  // each verdict's hint (none where it is not shown)
};

// The exercise's steps (its method's), computed on `assumed` (a test's
// and the page's list of the steps: the check itself takes SolvedSteps).
std::vector<Step> ExerciseSteps(const Exercise& exercise, const DecimalSeparator& separator,
                                const StepValues& assumed = {});

// Each written step's verdict, in the working's order, judged on the
// exercise's steps solved once (SolvedStepsOf).
std::vector<StepVerdict> CheckSteps(const SolvedSteps& solved, const std::vector<WrittenStep>& written,
                                    const CheckOptions& options, const DecimalSeparator& separator);

// Whether `value` of the step `symbol` is right on the student's own other
// numbers `given`, though not on the model's: the student's wrong steps it
// rests on, in the working's order; none where it is not (or is simply
// right, or rests on no wrong step).
std::optional<std::vector<std::string>> RightOnTheirOwn(const SolvedSteps& solved, const StepValues& given,
                                                        std::string_view symbol, double value);

// "ym = 600: неверно" as a line.
std::string VerdictLine(const StepVerdict& verdict);

}  // namespace tarvel
