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
#include "form/schedule_run.h"
#include "form/window_core.h"
#include "model/error.h"
#include "model/input_set.h"
#include "report/report.h"
#include "report/schedule_report.h"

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

// What OK asks for on a page: the working, and the chart `chartWidth`
// pixels wide (the page's room for it), its texts measured as the page
// draws them.
OkRequest PageRequest(double chartWidth) {
    OkRequest request;
    request.working = true;
    request.chartTextWidth = EstimatedTextWidth;
    request.chartWidth = std::clamp(chartWidth, kNarrowestChartWidth, kChartWidth);
    return request;
}

// The answer's columns of its method by their JSON names: numbers with the
// digits the report prints (as tarvel-report --json gives them), or null.
val AnswerValues(const Answer& answer) {
    val values = val::object();
    for (const AnswerColumn& column : AnswerColumns()) {
        if (!column.Of(answer.kind)) continue;
        const std::optional<AnswerNumber>& number = answer.*column.value;
        values.set(std::string(column.jsonName), number ? val::global("Number")(JsonNumberText(*number)) : val::null());
    }
    return values;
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
        const OkResult result = core_.Ok(PageRequest(chartWidth));
        OkView view;
        view.memo = Joined(result.lines, "\n");
        view.answer = Joined(result.answer.lines, "\n");
        view.values = AnswerValues(result.answer);
        view.error = Nullable(result.error);
        view.explain = Joined(result.working, "\n");
        if (result.chart) view.chart = val(ChartSvg(*result.chart));
        if (result.chartReason) view.chartReason = val(DisplayedMessage(*result.chartReason));
        return view;
    }

private:
    WindowCore core_;
};

// --- The schedule page: any price schedule on the window's texts ---------------

struct TextView {
    std::string id;
    std::string text;
};

struct TierView {
    std::string from;
    std::string price;
};

struct ScheduleStartView {
    std::string separator;      // the decimal separator the core took
    val fields = val::array();  // TextView: the texts the schedule takes from the window
    val tiers = val::array();   // TierView: the exercise's prices as a schedule
    std::string rate;           // a holding rate's start-up text
    double chartWidth = kChartWidth;
};

struct TierRowView {
    val cells = val::array();  // the shown columns' cells
    bool chosen = false;
};

struct ScheduleOkView {
    std::string lines;              // the data restated and the answer
    std::string answer;             // the answer's lines
    val values = val::object();     // the answer's columns by their JSON names
    val error = val::null();        // the message to show, or null
    std::string formulas;           // the working: its formulas,
    val columns = val::array();     // the headings of its table's columns (those with a cell),
    val rows = val::array();        // TierRowView: the table's rows,
    std::string conclusion;         // the choice and the reorder point
    std::string working;            // the working's lines
    val chart = val::null();        // the chart as SVG, or null...
    val chartReason = val::null();  // ... and why there is none
};

// The working's parts into the view: the table's columns that have a cell
// in some row, and the rows' cells in those columns.
void ShowParts(const ScheduleWorkingParts& parts, ScheduleOkView& view) {
    view.formulas = parts.formulas;
    view.conclusion = Joined(parts.conclusion, "\n");
    std::vector<const TierColumn*> shown;
    for (const TierColumn& column : TierColumns()) {
        const bool any = std::any_of(parts.rows.begin(), parts.rows.end(),
                                     [&](const TierRow& row) { return !(row.*column.cell).empty(); });
        if (!any) continue;
        shown.push_back(&column);
        view.columns.call<void>("push", std::string(column.heading));
    }
    for (const TierRow& row : parts.rows) {
        TierRowView cells;
        cells.chosen = row.chosen;
        for (const TierColumn* column : shown) cells.cells.call<void>("push", row.*column->cell);
        view.rows.call<void>("push", val(cells));
    }
}

// The window's texts that a schedule takes (D, and the two fields it is
// derived from, K, L, h), with the window's rules; the schedule's own
// texts stay in the page.
class SchedulePage {
public:
    explicit SchedulePage(const std::string& separator) : core_(DecimalSeparator::Accept(separator)) {}

    ScheduleStartView Start() const {
        ScheduleStartView start;
        start.separator = core_.Separator().Text();
        for (Field field : kScheduleFields) {
            start.fields.call<void>("push", val(TextView{std::string(FieldName(field)), core_.Text(field)}));
        }
        start.tiers.call<void>("push", val(TierView{"0", core_.Text(Field::Label_c1)}));
        start.tiers.call<void>("push", val(TierView{core_.Text(Field::Label_q), core_.Text(Field::Label_c2)}));
        start.rate = "0" + core_.Separator().Text() + "01";
        return start;
    }

    // A field's text changed (typed, pasted, from the address): cut to the
    // field's length, then its change rule; unknown names change nothing.
    PasteView SetText(const std::string& id, const std::string& text) {
        PasteView view;
        const std::optional<Field> field = FieldByName(id);
        if (!field) return view;
        view.known = true;
        view.text = std::string(CutToFieldLength(text));
        const FieldChange change = core_.SetText(*field, view.text);
        view.labelD = Nullable(change.labelD);
        view.error = Nullable(change.error);
        return view;
    }

    // The key rules of the window's field `rule` (its whole-number or decimal rule).
    KeyResult Key(const std::string& rule, const std::string& key, const std::string& code, bool shift, bool control,
                  bool alt, bool meta) const {
        const std::optional<Field> field = FieldByName(rule);
        if (!field) return {};
        return core_.Key(*field, KeyPress{key, code, shift, control, alt, meta});
    }
    std::string KeepTyped(const std::string& rule, const std::string& text) const {
        const std::optional<Field> field = FieldByName(rule);
        return field ? core_.KeepTyped(*field, text) : std::string();
    }

    // OK: the schedule's text (as on tarvel-report's command line), the
    // discount, the holding rate (null: the constant h), the chart's width.
    ScheduleOkView Ok(const std::string& tiers, bool incremental, val rate, double chartWidth) const {
        ScheduleTerms terms;
        terms.tiers = tiers;
        terms.discount = incremental ? DiscountKind::Incremental : DiscountKind::AllUnits;
        if (!rate.isNull() && !rate.isUndefined()) terms.holdingRate = rate.as<std::string>();
        const OkResult result = AnswerSchedule(core_, terms, PageRequest(chartWidth));
        ScheduleOkView view;
        view.lines = Joined(result.lines, "\n");
        view.answer = Joined(result.answer.lines, "\n");
        view.values = AnswerValues(result.answer);
        view.error = Nullable(result.error);
        if (result.parts) ShowParts(*result.parts, view);
        view.working = Joined(result.working, "\n");
        if (result.chart) view.chart = val(ChartSvg(*result.chart));
        if (result.chartReason) view.chartReason = val(DisplayedMessage(*result.chartReason));
        return view;
    }

private:
    static constexpr Field kScheduleFields[] = {Field::LabeledEdit2, Field::LabeledEdit1, Field::Label_D,
                                                Field::Label_K,      Field::Label_L,      Field::Label_h};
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
    value_object<TextView>("TextView").field("id", &TextView::id).field("text", &TextView::text);
    value_object<TierView>("TierView").field("from", &TierView::from).field("price", &TierView::price);
    value_object<ScheduleStartView>("ScheduleStartView")
        .field("separator", &ScheduleStartView::separator)
        .field("fields", &ScheduleStartView::fields)
        .field("tiers", &ScheduleStartView::tiers)
        .field("rate", &ScheduleStartView::rate)
        .field("chartWidth", &ScheduleStartView::chartWidth);
    value_object<TierRowView>("TierRowView").field("cells", &TierRowView::cells).field("chosen", &TierRowView::chosen);
    value_object<ScheduleOkView>("ScheduleOkView")
        .field("lines", &ScheduleOkView::lines)
        .field("answer", &ScheduleOkView::answer)
        .field("values", &ScheduleOkView::values)
        .field("error", &ScheduleOkView::error)
        .field("formulas", &ScheduleOkView::formulas)
        .field("columns", &ScheduleOkView::columns)
        .field("rows", &ScheduleOkView::rows)
        .field("conclusion", &ScheduleOkView::conclusion)
        .field("working", &ScheduleOkView::working)
        .field("chart", &ScheduleOkView::chart)
        .field("chartReason", &ScheduleOkView::chartReason);
    class_<SchedulePage>("SchedulePage")
        .constructor<const std::string&>()
        .function("start", &SchedulePage::Start)
        .function("setText", &SchedulePage::SetText)
        .function("key", &SchedulePage::Key)
        .function("keepTyped", &SchedulePage::KeepTyped)
        .function("ok", &SchedulePage::Ok);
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
