// One variant of the exercise run as the window runs it: the start-up
// state, the fields' texts set in order as if pasted (each with its change
// rule), then OK, or the schedule's answer where the exercise has one.
// tarvel-report's single call, its batch, the pages and the tests all run
// variants through here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/window_core.h"
#include "model/exercise.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

// The texts after the assignments, and the change rules' messages, in
// order (start-up first).
struct AppliedVariant {
    WindowCore window;
    std::vector<std::string> ruleErrors;
    std::optional<std::string> firstErrorAt;  // where the first rule's error arose
};
AppliedVariant ApplyVariant(const DecimalSeparator& separator, const Assignments& assignments);

struct VariantRun {
    WindowCore window;                        // the texts after the assignments
    std::vector<std::string> ruleErrors;      // the change rules' messages, in order (start-up first)
    std::optional<std::string> firstErrorAt;  // where the first rule's error arose
    OkResult ok;                              // OK (or the schedule's answer) on those texts

    // The first message shown: a rule's, or the answer's.
    std::optional<std::string> FirstError() const;
    // ... and where it arose.
    std::optional<std::string> FirstErrorAt() const;
};

// Runs a variant; never throws the program's Error.
VariantRun RunVariant(const DecimalSeparator& separator, const Exercise& exercise, const OkRequest& request = {});
// The window's one-break exercise.
VariantRun RunVariant(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request = {});

}  // namespace tarvel
