/*
 * Holds the field texts and answers every window action from them. A text change is stored first
 * and may then rerun the daily rule, which rewrites Label_D in the same set of texts. OK only
 * reads those texts, and errors come back as values in the results.
 */
#include "form/window_core.h"

#include <utility>

#include "model/consumption.h"
#include "model/error.h"
#include "report/explain.h"
#include "report/report.h"

namespace tarvel {

namespace {

// The daily rule as the change handler of `changed` runs it.
FieldChange RunDailyRule(TextInputSet& inputs, Field changed, const DecimalSeparator& separator) {
    FieldChange change;
    if (const auto fault = RaisedFault([&] { change.labelD = UpdateDailyConsumption(inputs, changed, separator); })) {
        change.error = fault->message;
        change.errorAt = fault->where;
    }
    return change;
}

}  // namespace

// The members' declaration order matters: the daily rule needs inputs_ filled, and startTexts_
// must copy them after that rule has run, or a derived Label_D would count as a change.
WindowCore::WindowCore(const DecimalSeparator& separator)
    : separator_(separator),
      inputs_(separator_),
      startUp_(RunDailyRule(inputs_, kStartUpChange, separator_)),
      startTexts_(inputs_) {}

FieldChange WindowCore::SetText(Field field, std::string text) {
    inputs_.SetText(field, std::move(text));
    if (!RecomputesDailyConsumption(field)) return {};
    return RunDailyRule(inputs_, field, separator_);
}

Assignments WindowCore::ChangedFields() const {
    Assignments changed;
    for (Field field : kAllFields) {
        // Texts are compared, not numbers: "5,0" over a start-up "5" counts as changed.
        if (inputs_.Text(field) != startTexts_.Text(field)) changed.emplace_back(field, inputs_.Text(field));
    }
    return changed;
}

KeyResult WindowCore::Key(Field field, const KeyPress& press) const {
    return ResultOfKey(press, RuleOf(field, separator_.Key()), KeyHost::Browser);
}

void WindowCore::FilterKey(Field field, char16_t& key) const { key = KeyTyped(field, key, separator_.Key()); }

std::string WindowCore::KeepTyped(Field field, std::string_view text) const {
    return KeepTypedText(text, RuleOf(field, separator_.Key()));
}

OkResult WindowCore::Ok(const OkRequest& request) const { return Ok(request, PriceBreakModel(inputs_, separator_)); }

OkResult WindowCore::Ok(const OkRequest& request, const PriceBreakModel& model) const {
    OkResult result;
    LineList report;
    if (const auto fault = RaisedFault([&] {
            if (request.lines) return WriteReport(inputs_, model, separator_, report, &result.answer);
            WriteAnswer(model, separator_, nullptr, result.answer);
        })) {
        result.error = fault->message;
        result.errorAt = fault->where;
    }
    // Taken after a fault too, so lines written before the error are kept.
    if (request.lines) result.lines = std::move(report.lines);
    if (request.working) {
        LineList working;
        WriteExplanation(inputs_, separator_, working);
        result.working = std::move(working.lines);
    }
    // A chart that fails sets only chartReason; the answer and its error stay as they are.
    if (request.chart) {
        result.chartReason =
            RaisedMessage([&] { result.chart = request.chart->exercise(inputs_, separator_, *request.chart); });
    }
    return result;
}

}  // namespace tarvel
