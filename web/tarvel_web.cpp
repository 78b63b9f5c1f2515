// The page's calls into the program, through Emscripten's bindings: the
// window's core (form/window_core.h) behind one class, `Window`, with value
// objects and arrays for what a call gives. No exception leaves a call: the
// core gives errors as messages, for the page's one error box.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_svg.h"
#include "form/key_rules.h"
#include "form/layout.h"
#include "form/window_core.h"
#include "model/error.h"
#include "model/input_set.h"
#include "report/report.h"

namespace tarvel {
namespace {

using emscripten::val;

val Nullable(const std::optional<std::string>& text) { return text ? val(*text) : val::null(); }

template <typename Item>
val Array(const std::vector<Item>& items) {
    val array = val::array();
    for (const Item& item : items) array.call<void>("push", val(item));
    return array;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) text += '\n';
        text += lines[i];
    }
    return text;
}

struct FieldView {
    std::string id;
    Box box{};
    std::string caption;
    int captionRoom = 0;
    std::string text;
};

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

struct VariantField {
    std::string id;
    std::string text;
};

struct StartView {
    ChangeView startUp;
    int clientWidth = kClientWidth;
    int clientHeight = kClientHeight;
    val fields = val::array();    // FieldView, in the window's order
    val tabOrder = val::array();  // the controls' ids
    Box buttonOk = kButtonOkBox;
    Box memo = kMemoBox;
    double chartWidth = kChartWidth;  // the chart's width where the page has the room
};

struct OkView {
    std::string memo;               // the text area's new text
    std::string answer;             // its answer's lines, as far as they go
    val values = val::object();     // the answer's columns by their JSON names: numbers, or null
    val error = val::null();        // the message to show, or null
    std::string explain;            // the working
    val chart = val::null();        // the chart as SVG, or null...
    val chartReason = val::null();  // ... and why there is none
};

ChangeView ViewOf(const FieldChange& change) { return {Nullable(change.labelD), Nullable(change.error)}; }

std::string IdOf(const TabStop& stop) {
    switch (stop.control) {
        case Control::ButtonOk:
            return "Button_OK";
        case Control::Memo:
            return "Memo1";
        case Control::Field:
            break;
    }
    return std::string(FieldName(stop.field));
}

class Window {
public:
    // `separator`: the decimal separator of the browser's language.
    explicit Window(const std::string& separator) : core_(DecimalSeparator::Accept(separator)) {}

    StartView Start() const {
        StartView start;
        start.startUp = ViewOf(core_.StartUp());
        for (const EditLayout& layout : kEditLayout) {
            start.fields.call<void>(
                "push", val(FieldView{std::string(FieldName(layout.field)), layout.box, std::string(layout.caption),
                                      CaptionRoom(layout), core_.Text(layout.field)}));
        }
        for (const TabStop& stop : kTabOrder) start.tabOrder.call<void>("push", val(IdOf(stop)));
        return start;
    }

    // The caption font's pixel size (form/layout.h); `fits(size)` tells
    // whether every caption fits its room at that size.
    static int CaptionSize(val fits) {
        return CaptionPixelSize([&](int size) { return fits(size).as<bool>(); });
    }

    // A field's text changed: the field's change rule.
    ChangeView SetText(const std::string& id, const std::string& text) {
        const std::optional<Field> field = FieldByName(id);
        if (!field) return {};
        return ViewOf(core_.SetText(*field, text));
    }

    // A text pasted into a field by name (from the page's address): cut to
    // the field's length, then the field's change rule. Unknown names are
    // not fields: nothing happens.
    PasteView Paste(const std::string& id, const std::string& text) {
        PasteView view;
        const std::optional<Field> field = FieldByName(id);
        if (!field) return view;
        view.known = true;
        view.text = std::string(CutToFieldLength(text));
        const ChangeView change = ViewOf(core_.SetText(*field, view.text));
        view.labelD = change.labelD;
        view.error = change.error;
        return view;
    }

    // The fields that differ from the start-up texts, in the window's order.
    val Variant() const {
        val fields = val::array();
        for (const auto& [field, text] : core_.Variant()) {
            fields.call<void>("push", val(VariantField{std::string(FieldName(field)), text}));
        }
        return fields;
    }

    // What a key press does in a field, as KeyboardEvent describes it, and
    // for Replace the text it types instead.
    KeyResult Key(const std::string& id, const std::string& key, const std::string& code, bool shift, bool control,
                  bool alt, bool meta) const {
        const std::optional<Field> field = FieldByName(id);
        if (!field) return {};
        return core_.Key(*field, KeyPress{key, code, shift, control, alt, meta});
    }

    // Of text typed without key presses, what passes the field's rule.
    std::string KeepTyped(const std::string& id, const std::string& text) const {
        const std::optional<Field> field = FieldByName(id);
        return field ? core_.KeepTyped(*field, text) : std::string();
    }

    // OK, with the chart `chartWidth` pixels wide (the page's room for it).
    OkView Ok(double chartWidth) const {
        OkRequest request;
        request.working = true;
        request.chartTextWidth = EstimatedTextWidth;
        request.chartWidth = std::clamp(chartWidth, kNarrowestChartWidth, kChartWidth);
        const OkResult result = core_.Ok(request);
        OkView view;
        view.memo = Joined(result.lines);
        view.answer = Joined(result.answer.lines);
        for (const AnswerColumn& column : AnswerColumns()) {
            const auto number = column.of(result.answer, core_.Separator());
            view.values.set(std::string(column.jsonName), number ? val(number->value) : val::null());
        }
        view.error = Nullable(result.error);
        view.explain = Joined(result.working);
        if (result.chart) view.chart = val(ChartSvg(*result.chart));
        if (result.chartReason) view.chartReason = val(DisplayedMessage(*result.chartReason));
        return view;
    }

private:
    WindowCore core_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(tarvel) {
    using namespace emscripten;
    using namespace tarvel;
    value_object<Box>("Box")
        .field("left", &Box::left)
        .field("top", &Box::top)
        .field("width", &Box::width)
        .field("height", &Box::height);
    value_object<FieldView>("FieldView")
        .field("id", &FieldView::id)
        .field("box", &FieldView::box)
        .field("caption", &FieldView::caption)
        .field("captionRoom", &FieldView::captionRoom)
        .field("text", &FieldView::text);
    value_object<ChangeView>("ChangeView").field("labelD", &ChangeView::labelD).field("error", &ChangeView::error);
    value_object<PasteView>("PasteView")
        .field("known", &PasteView::known)
        .field("text", &PasteView::text)
        .field("labelD", &PasteView::labelD)
        .field("error", &PasteView::error);
    value_object<VariantField>("VariantField").field("id", &VariantField::id).field("text", &VariantField::text);
    value_object<StartView>("StartView")
        .field("startUp", &StartView::startUp)
        .field("clientWidth", &StartView::clientWidth)
        .field("clientHeight", &StartView::clientHeight)
        .field("fields", &StartView::fields)
        .field("tabOrder", &StartView::tabOrder)
        .field("Button_OK", &StartView::buttonOk)
        .field("Memo1", &StartView::memo)
        .field("chartWidth", &StartView::chartWidth);
    value_object<OkView>("OkView")
        .field("memo", &OkView::memo)
        .field("answer", &OkView::answer)
        .field("values", &OkView::values)
        .field("error", &OkView::error)
        .field("explain", &OkView::explain)
        .field("chart", &OkView::chart)
        .field("chartReason", &OkView::chartReason);
    enum_<KeyAction>("KeyAction")
        .value("Pass", KeyAction::Pass)
        .value("Drop", KeyAction::Drop)
        .value("RunOk", KeyAction::RunOk)
        .value("Replace", KeyAction::Replace);
    value_object<KeyResult>("KeyResult").field("action", &KeyResult::action).field("text", &KeyResult::text);
    class_<Window>("Window")
        .constructor<const std::string&>()
        .function("start", &Window::Start)
        .class_function("captionSize", &Window::CaptionSize)
        .function("setText", &Window::SetText)
        .function("paste", &Window::Paste)
        .function("variant", &Window::Variant)
        .function("key", &Window::Key)
        .function("keepTyped", &Window::KeepTyped)
        .function("ok", &Window::Ok);
}
