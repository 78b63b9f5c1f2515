// One variant of the exercise run as the window runs it: the start-up
// state, the fields' texts set in order as if pasted (each with its change
// rule), then OK. tarvel-report's single call, its batch and the tests all
// run variants through here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/window_core.h"
#include "model/input_set.h"
#include "model/number.h"

namespace tarvel {

using Assignments = std::vector<std::pair<Field, std::string>>;

// The texts after the assignments, and the change rules' messages, in
// order (start-up first).
struct AppliedVariant {
    WindowCore window;
    std::vector<std::string> ruleErrors;
    std::optional<std::string> firstErrorAt;  // where the first rule's error arose
};
AppliedVariant ApplyVariant(const DecimalSeparator& separator, const Assignments& assignments);

struct VariantRun {
    WindowCore window;                    // the texts after the assignments
    std::vector<std::string> ruleErrors;  // the change rules' messages, in order (start-up first)
    OkResult ok;                          // OK on those texts

    // The first message the window would have shown: a rule's, or OK's.
    std::optional<std::string> FirstError() const;
};

// Runs a variant; never throws the program's Error.
VariantRun RunVariant(const DecimalSeparator& separator, const Assignments& assignments, const OkRequest& request = {});

}  // namespace tarvel
