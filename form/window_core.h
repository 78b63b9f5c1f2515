// The window's behaviour apart from any toolkit: the nine field texts with
// the program's decimal separator, and the window's actions as calls. The
// desktop window, tarvel-report and the web page adapt it; none of them
// decides a rule of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answer/ok_result.h"
#include "chart/exercise_chart.h"
#include "form/key_rules.h"
#include "model/exercise.h"
#include "model/input_set.h"
#include "model/number.h"
#include "model/price_break.h"
#include "report/report.h"
#include "report/schedule_report.h"

namespace tarvel {

// What a field's change did.
struct FieldChange {
    std::optional<std::string> labelD;   // Label_D's new text, where the rule gave one
    std::optional<std::string> error;    // the message to show, where the rule failed
    std::optional<std::string> errorAt;  // ... and the field it could not read (or "D")
};

class WindowCore {
public:
    // The fields' initial texts, written with the separator, and the
    // start-up run of the daily rule, as a change of the cars field.
    explicit WindowCore(const DecimalSeparator& separator);

    const DecimalSeparator& Separator() const { return separator_; }
    // What the start-up run of the daily rule did (its error waits until
    // the window is there to show it).
    const FieldChange& StartUp() const { return startUp_; }

    const InputSet& Inputs() const { return inputs_; }
    std::string Text(Field field) const { return inputs_.Text(field); }
    // The model on the current texts.
    PriceBreakModel Model() const { return PriceBreakModel(inputs_, separator_); }

    // A field's text changed (typed, pasted, set by a front end): the new
    // text is kept and the field's change rule runs. A failed rule leaves
    // Label_D as it was.
    FieldChange SetText(Field field, std::string text);

    // The fields whose texts differ from the start-up texts, with their
    // texts, in the window's order: the exercise on screen as assignments
    // (the page's address of it).
    Assignments ChangedFields() const;

    // What a key press in a browser does in a field (the key rules, key_rules.h).
    KeyResult Key(Field field, const KeyPress& press) const;
    // The field's rule on one typed character (key_rules.h): sets it to
    // what the rule types (the comma for a point where that is the
    // separator), or to 0 where the rule rejects it.
    void FilterKey(Field field, char16_t& key) const;
    // Of text typed without key presses, what the field's rule keeps.
    std::string KeepTyped(Field field, std::string_view text) const;

    // The OK action on the current texts.
    OkResult Ok(const OkRequest& request = {}) const;
    // ... its answer computed by `model`, a model on the current texts read
    // once (ReadFields of Inputs()) that the caller goes on with, so that
    // what the answer computed is not computed again.
    OkResult Ok(const OkRequest& request, const PriceBreakModel& model) const;

private:
    DecimalSeparator separator_;
    TextInputSet inputs_;
    FieldChange startUp_;
    TextInputSet startTexts_;  // the texts after start-up
};

}  // namespace tarvel
