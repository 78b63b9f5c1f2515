// What a method (one inventory model: the window's one price break, a price
// schedule, ...) gives the layers that judge a student's work, whatever its
// model: its solved steps, the data its formulas name, the steps computed
// again on a student's own numbers, and its typical mistakes, both the
// asked numbers' (the grading's catalogue) and each step's (the check's
// rules). The check, the grading and the quiz take this value and never
// name a model. Standard C++20.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/steps.h"

namespace tarvel {

// A step's value in a world (a datum's too), where it has one: the model's
// numbers, or a student's carried forward.
using At = std::function<std::optional<double>(std::string_view)>;

// A typical mistake at a step: its name and the value it gives in a world.
struct StepMistake {
    std::string name;
    double value;
};

// A typical mistake's rule: the step it is made at (a schedule's tier steps
// by their letters, "q" for q1, q2, ...: `indexed`), its name ("#" stands
// for the tier's number), and the value it gives in a world, where it
// applies.
struct MistakeRule {
    std::string_view step;
    bool indexed;
    std::string_view name;
    std::optional<double> (*value)(const At& at, const std::string& tier);
};

// The mistakes of `rules` at a step, in a world.
std::vector<StepMistake> MistakesAt(std::span<const MistakeRule> rules, const std::string& symbol, const At& at);

// A value that a typical mistake gives for an asked number, and the
// mistake's short Russian name.
struct WrongValue {
    std::string_view number;  // the asked number's letter ("y", "R", ...)
    double value = 0;
    std::string name;
};

// A problem's steps solved once, and what judging a student's steps needs
// of its method.
struct SolvedSteps {
    std::vector<Step> steps;  // the working's steps with their values, in order
    StepValues data;          // the data the formulas name
    // The steps computed again with a student's numbers assumed for some.
    std::function<std::vector<Step>(const StepValues& assumed)> stepsOn;
    // Their values alone, in the order of `steps` (none: a step not
    // computed), where the method gives them cheaper than stepsOn.
    std::function<std::vector<std::optional<double>>(const StepValues& assumed)> valuesOn;
    // ... and one step's (by its place in `steps`), where the method gives it.
    std::function<std::optional<double>(const StepValues& assumed, std::size_t step)> valueOn;
    std::span<const MistakeRule> mistakeRules;  // each step's typical mistakes
    std::vector<WrongValue> wrongValues;        // the asked numbers' typical mistakes

    // The steps' values on a student's numbers, in the order of `steps`:
    // valuesOn's where given, else stepsOn's by their symbols.
    std::vector<std::optional<double>> ValuesOn(const StepValues& assumed) const;
    // The value of the step at `step` in `steps` alone: valueOn's, else ValuesOn's.
    std::optional<double> ValueOn(const StepValues& assumed, std::size_t step) const;
};

}  // namespace tarvel
