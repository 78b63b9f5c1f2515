// The window's page calls into the program through Emscripten's bindings:
// the window's core (form/window_core.h) behind one class, `Window`, with
// value objects and arrays for what a call gives (tarvel-core.js).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "chart/cost_chart.h"
#include "form/key_rules.h"
#include "form/layout.h"
#include "form/window_core.h"
#include "model/error.h"
#include "model/input_set.h"
#include "report/report.h"
#include "web/page_core.h"

namespace tarvel {
namespace {

using emscripten::val;
using page::ChangeView;
using page::Nullable;
using page::PasteView;
using page::ViewOf;

struct FieldView {
    std::string id;
    Box box{};
    std::string caption;
    int captionRoom = 0;
    std::string text;
};

struct ChangedField {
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
    std::string memo;            // the text area's new text
    std::string answer;          // its answer's lines, as far as they go
    val values = val::object();  // the answer's columns by their JSON names: numbers, or null
    val error = val::null();     // the message to show, or null
    std::string explain;         // the working (the chart: tarvel-chart.js)
};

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

    // A text pasted into a field by name (from the page's address).
    PasteView Paste(const std::string& id, const std::string& text) { return page::Paste(core_, id, text); }

    // The fields that differ from the start-up texts, in the window's order.
    val ChangedFields() const {
        val fields = val::array();
        for (const auto& [field, text] : core_.ChangedFields()) {
            fields.call<void>("push", val(ChangedField{std::string(FieldName(field)), text}));
        }
        return fields;
    }

    KeyResult Key(const std::string& id, const std::string& key, const std::string& code, bool shift, bool control,
                  bool alt, bool meta) const {
        return page::Key(core_, id, key, code, shift, control, alt, meta);
    }
    std::string KeepTyped(const std::string& id, const std::string& text) const {
        return page::KeepTyped(core_, id, text);
    }

    // OK: the text area, the answer and the working.
    OkView Ok() const {
        const OkResult result = core_.Ok(page::PageRequest());
        OkView view;
        view.memo = Joined(result.lines, "\n");
        view.answer = Joined(result.answer.lines, "\n");
        view.values = page::AnswerValues(result.answer);
        view.error = Nullable(result.error);
        view.explain = Joined(result.working, "\n");
        return view;
    }

private:
    WindowCore core_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(window_page) {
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
    value_object<ChangedField>("ChangedField").field("id", &ChangedField::id).field("text", &ChangedField::text);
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
        .field("explain", &OkView::explain);
    class_<Window>("Window")
        .constructor<const std::string&>()
        .function("start", &Window::Start)
        .class_function("captionSize", &Window::CaptionSize)
        .function("setText", &Window::SetText)
        .function("paste", &Window::Paste)
        .function("changedFields", &Window::ChangedFields)
        .function("key", &Window::Key)
        .function("keepTyped", &Window::KeepTyped)
        .function("ok", &Window::Ok);
}
