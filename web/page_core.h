// What both pages' calls into the program share, through Emscripten's
// bindings: the window's core (form/window_core.h) holds the fields' texts
// and rules; a page pastes into its fields, asks for its key rules and for
// OK through these. No exception leaves a call: the core gives errors as
// messages, for the page's one error box.
#pragma once

#include <emscripten/val.h>

#include <optional>
#include <string>

#include "form/key_rules.h"
#include "form/window_core.h"
#include "report/report.h"

namespace tarvel::page {

using emscripten::val;

inline val Nullable(const std::optional<std::string>& text) { return text ? val(*text) : val::null(); }

struct ChangeView {
    val labelD = val::null();  // Label_D's new text, or null
    val error = val::null();   // the message to show, or null
};

struct PasteView {
    bool known = false;        // whether the page has a field of that name
    std::string text;          // the text as the field takes it
    val labelD = val::null();  // Label_D's new text, or null
    val error = val::null();   // the message to show, or null
};

ChangeView ViewOf(const FieldChange& change);

// A text pasted into a field by name (typed, pasted, from the page's
// address): cut to the field's length, then the field's change rule.
// Unknown names are not fields: nothing happens.
PasteView Paste(WindowCore& core, const std::string& id, const std::string& text);

// What a key press does in the field `id` (or under its rule), as
// KeyboardEvent describes it, and for Replace the text it types instead.
KeyResult Key(const WindowCore& core, const std::string& id, const std::string& key, const std::string& code,
              bool shift, bool control, bool alt, bool meta);

// Of text typed without key presses, what passes the field's rule.
std::string KeepTyped(const WindowCore& core, const std::string& id, const std::string& text);

// What OK asks for on a page: the working. The chart is drawn apart, by the
// chart module (web/chart_page.cpp), loaded when the first one is drawn.
OkRequest PageRequest();

// The answer's columns of its method by their JSON names: numbers with the
// digits the report prints (as tarvel-report --json gives them), or null.
val AnswerValues(const Answer& answer);

}  // namespace tarvel::page
