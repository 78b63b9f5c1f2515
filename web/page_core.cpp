#include "web/page_core.h"

#include <emscripten/bind.h>

#include <algorithm>

#include "chart/cost_chart.h"
#include "chart/scene.h"
#include "form/layout.h"
#include "model/input_set.h"

namespace tarvel::page {

ChangeView ViewOf(const FieldChange& change) { return {Nullable(change.labelD), Nullable(change.error)}; }

PasteView Paste(WindowCore& core, const std::string& id, const std::string& text) {
    PasteView view;
    const std::optional<Field> field = FieldByName(id);
    if (!field) return view;
    view.known = true;
    view.text = std::string(CutToFieldLength(text));
    const ChangeView change = ViewOf(core.SetText(*field, view.text));
    view.labelD = change.labelD;
    view.error = change.error;
    return view;
}

KeyResult Key(const WindowCore& core, const std::string& id, const std::string& key, const std::string& code,
              bool shift, bool control, bool alt, bool meta) {
    const std::optional<Field> field = FieldByName(id);
    if (!field) return {};
    return core.Key(*field, KeyPress{key, code, shift, control, alt, meta});
}

std::string KeepTyped(const WindowCore& core, const std::string& id, const std::string& text) {
    const std::optional<Field> field = FieldByName(id);
    return field ? core.KeepTyped(*field, text) : std::string();
}

OkRequest PageRequest() {
    OkRequest request;
    request.working = true;
    return request;
}

val AnswerValues(const Answer& answer) {
    val values = val::object();
    for (const AnswerColumn& column : AnswerColumns()) {
        if (!column.Of(answer.kind)) continue;
        const std::optional<AnswerNumber>& number = answer.*column.value;
        values.set(std::string(column.jsonName), number ? val::global("Number")(JsonNumberText(*number)) : val::null());
    }
    return values;
}

}  // namespace tarvel::page

EMSCRIPTEN_BINDINGS(page_core) {
    using namespace emscripten;
    using namespace tarvel;
    using namespace tarvel::page;
    value_object<ChangeView>("ChangeView").field("labelD", &ChangeView::labelD).field("error", &ChangeView::error);
    value_object<PasteView>("PasteView")
        .field("known", &PasteView::known)
        .field("text", &PasteView::text)
        .field("labelD", &PasteView::labelD)
        .field("error", &PasteView::error);
    enum_<KeyAction>("KeyAction")
        .value("Pass", KeyAction::Pass)
        .value("Drop", KeyAction::Drop)
        .value("RunOk", KeyAction::RunOk)
        .value("Replace", KeyAction::Replace);
    value_object<KeyResult>("KeyResult").field("action", &KeyResult::action).field("text", &KeyResult::text);
}
