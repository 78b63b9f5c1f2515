// A student's steps as written, read from a text of SYMBOL=NUMBER pairs:
// what the check (check.h) then judges. Standard C++20.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/steps.h"

namespace tarvel {

// A step as the student wrote it: "ym=559,02".
struct WrittenStep {
    std::string symbol;
    std::string text;
};

// The steps of a text of SYMBOL=NUMBER pairs, apart by spaces, commas or
// semicolons ("ym=559,02 zone=2 y=1 000 R=312,5 л t=4", "Q≈26,18"); a
// number may have digit groups and a unit after it.
struct WrittenSteps {
    std::vector<WrittenStep> steps;
    // A message for each step that `definitions` does not have, left out
    // of the check ("нет шага «F2», он не проверен: шаги - ...").
    std::vector<std::string> unknown;
    // Where the text gives no step, a step twice, or a text before the
    // first step: the message (and no steps).
    std::string problem;
};
WrittenSteps ReadWrittenSteps(std::string_view text, const std::vector<StepDefinition>& definitions);

}  // namespace tarvel
