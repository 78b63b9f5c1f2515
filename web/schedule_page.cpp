// The schedule page's calls into the program through Emscripten's bindings:
// any price schedule on the window's texts, behind one class,
// `SchedulePage` (tarvel-schedule.js).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "answer/schedule_answer.h"
#include "chart/cost_chart.h"
#include "form/key_rules.h"
#include "form/window_core.h"
#include "io/options.h"
#include "methods/exercise_run.h"
#include "model/error.h"
#include "model/exercise.h"
#include "model/input_set.h"
#include "model/schedule.h"
#include "report/report.h"
#include "report/schedule_report.h"
#include "web/page_core.h"
#include "web/page_units.h"

namespace tarvel {
namespace {

using emscripten::val;
using page::Nullable;
using page::PasteView;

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

// An exercise read from the page's address: the fields' texts in the order
// they are set, and its schedule where the address gives one.
struct AddressView {
    val fields = val::array();  // TextView
    val tiers = val::null();    // TierView, or null: no schedule
    bool incremental = false;
    val rate = val::null();  // the holding rate's text, or null
    // The problem's unit, period, working days, holding's period and money
    // (page::UnitsView), or null: no schedule.
    val units = val::null();
    val digits = val::null();  // the answer's decimals as the address gives them, or null
};

// The captions that name the unit and the period.
struct CaptionsView {
    std::string demand, holding, rate, holdingChoice, rateChoice, incremental, prices, from, chart, orderCost, price;
    bool garage = false;  // the garage's litres a day: D may come from its cars and oil
};

struct TierRowView {
    val cells = val::array();  // the shown columns' cells
    bool chosen = false;
};

struct ScheduleOkView {
    std::string lines;           // the data restated and the answer
    std::string answer;          // the answer's lines
    val values = val::object();  // the answer's columns by their JSON names
    val error = val::null();     // the message to show, or null
    std::string formulas;        // the working: its formulas,
    std::string conversion;      // the holding converted into the demand's period ("": none),
    val columns = val::array();  // the headings of its table's columns (those with a cell),
    val keys = val::array();     // ... and their names as data ("place", "candidates", ...),
    val rows = val::array();     // TierRowView: the table's rows,
    std::string conclusion;      // the choice and the reorder point
    std::string working;         // the working's lines
    // Where OK failed, why there is no chart; else null, and the chart
    // module (tarvel-chart.js) draws it from the page's address.
    val chartReason = val::null();
};

// The working's parts into the view: the table's columns that have a cell
// in some row, and the rows' cells in those columns.
void ShowParts(const ScheduleWorkingParts& parts, ScheduleOkView& view) {
    view.formulas = parts.formulas;
    view.conversion = parts.conversion;
    view.conclusion = Joined(parts.conclusion, "\n");
    std::vector<const TierColumn*> shown;
    for (std::size_t c = 0; c < TierColumns().size(); ++c) {
        const TierColumn& column = TierColumns()[c];
        const bool any = std::any_of(parts.rows.begin(), parts.rows.end(),
                                     [&](const TierRow& row) { return !(row.*column.cell).empty(); });
        if (!any) continue;
        shown.push_back(&column);
        view.columns.call<void>("push", parts.headings[c]);
        view.keys.call<void>("push", std::string(column.key));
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
        for (const auto& [from, price] : StartTiers(core_)) start.tiers.call<void>("push", val(TierView{from, price}));
        start.rate = StartHoldingRate(core_.Separator());
        return start;
    }

    // The page's address: `query`, the address's [key, text] pairs.
    static AddressView ReadAddress(val query) {
        AddressQuery pairs;
        const auto length = query["length"].as<unsigned>();
        for (unsigned i = 0; i < length; ++i) {
            pairs.emplace_back(query[i][0].as<std::string>(), query[i][1].as<std::string>());
        }
        const Exercise exercise = ExerciseOfScheduleAddress(pairs);
        AddressView view;
        for (const auto& [field, text] : exercise.assignments) {
            view.fields.call<void>("push", val(TextView{std::string(FieldName(field)), text}));
        }
        if (!exercise.schedule) return view;
        view.tiers = TiersOf(exercise.schedule->tiers);
        view.incremental = exercise.schedule->discount == DiscountKind::Incremental;
        view.rate = Nullable(exercise.schedule->holdingRate);
        view.units = page::UnitsView(exercise.schedule->units);
        if (exercise.schedule->digits) view.digits = val(std::to_string(*exercise.schedule->digits));
        return view;
    }

    // The address of the exercise on the page, as [key, text] pairs: the
    // window's texts the schedule takes and the schedule's (as Ok's).
    val Address(val tiers, bool incremental, val rate, val units) const {
        Exercise exercise{{}, Terms(tiers, incremental, rate)};
        ReadUnits(page::UnitTextsFrom(units), exercise.schedule->units);
        if (const std::optional<std::string> digits = DigitsFrom(units)) ReadDigits(*digits, exercise.schedule->digits);
        for (Field field : {Field::Label_D, Field::Label_K, Field::Label_L, Field::Label_h}) {
            exercise.assignments.emplace_back(field, core_.Text(field));
        }
        val pairs = val::array();
        for (const auto& [key, text] : ScheduleAddressOf(exercise)) {
            val pair = val::array();
            pair.call<void>("push", key);
            pair.call<void>("push", text);
            pairs.call<void>("push", pair);
        }
        return pairs;
    }

    // A field's text changed (typed, pasted, from the address): cut to the
    // field's length, then its change rule; unknown names change nothing.
    PasteView SetText(const std::string& id, const std::string& text) { return page::Paste(core_, id, text); }

    // The key rules of the window's field `rule` (its whole-number or decimal rule).
    KeyResult Key(const std::string& rule, const std::string& key, const std::string& code, bool shift, bool control,
                  bool alt, bool meta) const {
        return page::Key(core_, rule, key, code, shift, control, alt, meta);
    }
    std::string KeepTyped(const std::string& rule, const std::string& text) const {
        return page::KeepTyped(core_, rule, text);
    }
    // The page keeps what its rules refuse, and says so: typed text with the
    // rule's changes only, and the field's message of a text (null for none;
    // `percent`: the holding rate's field).
    std::string Typed(const std::string& rule, const std::string& text) const {
        const std::optional<Field> field = FieldByName(rule);
        return field ? TypedText(text, RuleOf(*field, core_.Separator().Key())) : text;
    }
    val Refused(const std::string& rule, const std::string& text, bool percent) const {
        const std::optional<Field> field = FieldByName(rule);
        if (!field) return val::null();
        return Nullable(RefusedMessage(text, KindOf(*field), core_.Separator(), percent));
    }

    // OK: the tiers' table as [FROM, PRICE] texts, the discount, the holding
    // rate (null: the constant h), the unit, the period and the decimals.
    ScheduleOkView Ok(val tiers, bool incremental, val rate, val units) const {
        ScheduleTerms terms = Terms(tiers, incremental, rate);
        ScheduleOkView view;
        if (const std::optional<UnitFault> fault = ReadUnits(page::UnitTextsFrom(units), terms.units)) {
            const std::string message = DisplayedMessage(fault->message);
            view.error = val(message);
            view.chartReason = val(kNoChart + message);
            return view;
        }
        if (const std::optional<std::string> digits = DigitsFrom(units)) ReadDigits(*digits, terms.digits);
        const OkResult result = AnswerSchedule(ScheduleTextsOf(core_, terms), core_.Separator(), page::PageRequest());
        view.lines = Joined(result.lines, "\n");
        view.answer = Joined(result.answer.lines, "\n");
        view.values = page::AnswerValues(result.answer);
        // A table's cell that is no number is named as the table shows it
        // (the text of tiers would part a cell at its space).
        const std::optional<std::string> cell =
            result.errorAt == "schedule" ? TierCellFault(TierRows(tiers), core_.Separator()) : std::nullopt;
        const std::optional<std::string> error = cell ? std::optional(DisplayedMessage(*cell)) : result.error;
        view.error = Nullable(error);
        if (result.parts) ShowParts(*result.parts, view);
        view.working = Joined(result.working, "\n");
        if (error) view.chartReason = val(DisplayedMessage(kNoChart + *error));
        return view;
    }

    // The captions in the words of a unit, the periods and the money as the
    // page's controls hold them (as far as they can be read; the holding's
    // period "": the demand's).
    static CaptionsView Captions(const std::string& unit, const std::string& period, const std::string& holdingPeriod,
                                 const std::string& currency) {
        const ProblemUnits units = page::CaptionUnits(unit, period, holdingPeriod, currency);
        const ScheduleCaptions c = CaptionsOf(units);
        return {c.demand, c.holding, c.rate,  c.holdingChoice, c.rateChoice, c.incremental,
                c.prices, c.from,    c.chart, c.orderCost,     c.price,      units.Garage()};
    }
    // A period's working days at its start-up.
    static int StartDays(const std::string& period) { return page::StartDays(period); }

private:
    // The answer's decimals among the page's units ({digits}: "" or null for all).
    static std::optional<std::string> DigitsFrom(const val& units) {
        const val value = units["digits"];
        if (value.isNull() || value.isUndefined() || value.as<std::string>().empty()) return std::nullopt;
        return value.as<std::string>();
    }

    // A schedule's text as its tiers, as the model reads them: FROM and
    // PRICE texts.
    static val TiersOf(const std::string& text) {
        val tiers = val::array();
        ForEachTier(text, [&](const TierText& tier) {
            tiers.call<void>("push", val(TierView{std::string(tier.from), std::string(tier.price)}));
            return true;
        });
        return tiers;
    }

    // The page's terms: its table of tiers written as a schedule's text.
    static std::vector<TierTexts> TierRows(const val& tiers) {
        std::vector<TierTexts> rows;
        const auto length = tiers["length"].as<unsigned>();
        for (unsigned i = 0; i < length; ++i) {
            rows.emplace_back(tiers[i][0].as<std::string>(), tiers[i][1].as<std::string>());
        }
        return rows;
    }

    static ScheduleTerms Terms(const val& tiers, bool incremental, const val& rate) {
        ScheduleTerms terms;
        terms.tiers = ScheduleText(TierRows(tiers));
        terms.discount = incremental ? DiscountKind::Incremental : DiscountKind::AllUnits;
        if (!rate.isNull() && !rate.isUndefined()) terms.holdingRate = rate.as<std::string>();
        return terms;
    }

    static constexpr Field kScheduleFields[] = {Field::LabeledEdit2, Field::LabeledEdit1, Field::Label_D,
                                                Field::Label_K,      Field::Label_L,      Field::Label_h};
    WindowCore core_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(schedule_page) {
    using namespace emscripten;
    using namespace tarvel;
    value_object<TextView>("TextView").field("id", &TextView::id).field("text", &TextView::text);
    value_object<TierView>("TierView").field("from", &TierView::from).field("price", &TierView::price);
    value_object<ScheduleStartView>("ScheduleStartView")
        .field("separator", &ScheduleStartView::separator)
        .field("fields", &ScheduleStartView::fields)
        .field("tiers", &ScheduleStartView::tiers)
        .field("rate", &ScheduleStartView::rate)
        .field("chartWidth", &ScheduleStartView::chartWidth);
    value_object<AddressView>("AddressView")
        .field("fields", &AddressView::fields)
        .field("tiers", &AddressView::tiers)
        .field("incremental", &AddressView::incremental)
        .field("rate", &AddressView::rate)
        .field("units", &AddressView::units)
        .field("digits", &AddressView::digits);
    value_object<CaptionsView>("CaptionsView")
        .field("demand", &CaptionsView::demand)
        .field("holding", &CaptionsView::holding)
        .field("rate", &CaptionsView::rate)
        .field("holdingChoice", &CaptionsView::holdingChoice)
        .field("rateChoice", &CaptionsView::rateChoice)
        .field("incremental", &CaptionsView::incremental)
        .field("prices", &CaptionsView::prices)
        .field("from", &CaptionsView::from)
        .field("chart", &CaptionsView::chart)
        .field("orderCost", &CaptionsView::orderCost)
        .field("price", &CaptionsView::price)
        .field("garage", &CaptionsView::garage);
    value_object<TierRowView>("TierRowView").field("cells", &TierRowView::cells).field("chosen", &TierRowView::chosen);
    value_object<ScheduleOkView>("ScheduleOkView")
        .field("lines", &ScheduleOkView::lines)
        .field("answer", &ScheduleOkView::answer)
        .field("values", &ScheduleOkView::values)
        .field("error", &ScheduleOkView::error)
        .field("formulas", &ScheduleOkView::formulas)
        .field("conversion", &ScheduleOkView::conversion)
        .field("columns", &ScheduleOkView::columns)
        .field("keys", &ScheduleOkView::keys)
        .field("rows", &ScheduleOkView::rows)
        .field("conclusion", &ScheduleOkView::conclusion)
        .field("working", &ScheduleOkView::working)
        .field("chartReason", &ScheduleOkView::chartReason);
    class_<SchedulePage>("SchedulePage")
        .constructor<const std::string&>()
        .function("start", &SchedulePage::Start)
        .class_function("readAddress", &SchedulePage::ReadAddress)
        .function("address", &SchedulePage::Address)
        .function("setText", &SchedulePage::SetText)
        .function("key", &SchedulePage::Key)
        .function("keepTyped", &SchedulePage::KeepTyped)
        .function("typed", &SchedulePage::Typed)
        .function("refused", &SchedulePage::Refused)
        .function("ok", &SchedulePage::Ok)
        .class_function("captions", &SchedulePage::Captions)
        .class_function("startDays", &SchedulePage::StartDays);
}
