// The EOQ family's page (eoq.html) calls into the program through
// Emscripten's bindings: a module of its own (tarvel-eoq.js) that binds the
// method `eoq` of the methods' table. The inputs are read by the table's
// symbols, the problem solved once into its run (the answer, the working,
// the numbers, the steps; the chart is drawn by a module of its own,
// eoq_chart_page.cpp, when first shown), and a student's steps judged
// by the check on the run's steps, as tarvel-report --check does. The
// problem's unit, period, working days, holding's period and money come
// with its inputs, as tarvel-report's options give them; the captions speak
// them, and the address carries them under the schedule page's keys.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "classwork/check.h"
#include "io/exercise_address.h"
#include "methods/eoq/eoq.h"
#include "methods/methods.h"
#include "model/error.h"
#include "web/eoq_run.h"
#include "web/page_address.h"
#include "web/page_units.h"

namespace tarvel {
namespace {

using emscripten::val;

val Strings(const std::vector<std::string>& lines) {
    val array = val::array();
    for (const std::string& line : lines) array.call<void>("push", line);
    return array;
}

class EoqPage {
public:
    // `separator`: the decimal separator the page's fields are written with.
    explicit EoqPage(const std::string& separator)
        : separator_(DecimalSeparator::Accept(separator)), method_(*MethodNamed("eoq")) {}

    // The method's inputs: {symbol, name, key (the address's)}, in the table's order.
    val Inputs() const {
        val inputs = val::array();
        for (const MethodInput& input : method_.inputs) {
            val view = val::object();
            view.set("symbol", std::string(input.symbol));
            view.set("name", std::string(input.name));
            view.set("key", std::string(input.addressKey));
            inputs.call<void>("push", view);
        }
        return inputs;
    }

    // The problem of `texts` (the fields' texts by symbol; those left out
    // absent) in `units` (the unit controls' texts, page::UnitTextsFrom)
    // solved: {answer, working: lines, chart: SVG, steps: [{symbol, name,
    // unit}]}, or {error, field: the symbol of
    // the input the message names, or the id of the unit's control, or null}.
    // The chart is its own module's (eoq_chart_page.cpp), loaded when first shown.
    val Solve(const val& texts, const val& units) const {
        val view = val::object();
        std::optional<std::string> field;
        const std::optional<std::string> failed = RaisedMessage([&] {
            const SolvedRun run = SolveEoqTexts(method_, texts, units, separator_, field);
            view.set("answer", Strings(run.answer));
            view.set("working", Strings(run.working));
            val steps = val::array();
            for (const Step& step : run.steps.steps) {
                val s = val::object();
                s.set("symbol", step.definition.symbol);
                s.set("name", step.definition.name);
                s.set("unit", step.definition.unit);
                steps.call<void>("push", s);
            }
            view.set("steps", steps);
        });
        if (failed) {
            view = val::object();
            view.set("error", DisplayedMessage(*failed));
            view.set("field", field ? val(*field) : FieldOf(*failed));
        }
        return view;
    }

    // Each step's verdict on the student's `written` texts (by symbol):
    // [{symbol, verdict, text, hint}], in the working's order, a blank step
    // included; or {error} where the problem itself is refused.
    val Check(const val& texts, const val& units, const val& written) const {
        val verdicts = val::array();
        std::optional<std::string> field;
        const std::optional<std::string> failed = RaisedMessage([&] {
            const SolvedRun run = SolveEoqTexts(method_, texts, units, separator_, field);
            std::vector<WrittenStep> steps;
            for (const Step& step : run.steps.steps) {
                const val text = written[step.definition.symbol];
                if (text.isString() && !text.as<std::string>().empty())
                    steps.push_back({step.definition.symbol, text.as<std::string>()});
            }
            CheckOptions options;
            options.everyStep = true;
            for (const StepVerdict& v : CheckSteps(run.steps, steps, options, separator_)) {
                val verdict = val::object();
                verdict.set("symbol", v.definition.symbol);
                verdict.set("verdict", std::string(VerdictName(v.kind)));
                verdict.set("text", v.text);
                verdict.set("hint", v.hint);
                verdicts.call<void>("push", verdict);
            }
        });
        if (!failed) return verdicts;
        val view = val::object();
        view.set("error", DisplayedMessage(*failed));
        return view;
    }

    // The inputs' captions in the words of the unit controls' texts (as far
    // as they can be read; the holding's period "": the demand's), by symbol.
    static val Captions(const std::string& unit, const std::string& period, const std::string& holdingPeriod,
                        const std::string& currency) {
        val captions = val::object();
        for (const EoqCaption& caption : EoqCaptions(page::CaptionUnits(unit, period, holdingPeriod, currency))) {
            captions.set(std::string(caption.symbol), caption.text);
        }
        return captions;
    }
    static int StartDays(const std::string& period) { return page::StartDays(period); }

    // The address's part of the units (`units`: the controls' texts), as
    // [key, text] pairs after the inputs': those that differ from the
    // start-up, as far as they can be read.
    static val UnitsAddress(const val& units) {
        ProblemUnits read;
        ReadUnits(page::UnitTextsFrom(units), read);
        AddressQuery query;
        AddUnitsTo(query, read);
        val pairs = val::array();
        for (const auto& [key, text] : query) {
            val pair = val::array();
            pair.call<void>("push", key);
            pair.call<void>("push", text);
            pairs.call<void>("push", pair);
        }
        return pairs;
    }
    // ... and the units of an address ([key, text] pairs) for the controls (page::UnitsView).
    static val UnitsOfAddress(const val& address) {
        return page::UnitsView(tarvel::UnitsOfAddress(page::QueryOf(address)));
    }

private:
    // The input a refusal names: the one whose name begins the message.
    val FieldOf(const std::string& message) const {
        for (const MethodInput& input : method_.inputs) {
            if (message.starts_with(input.name)) return val(std::string(input.symbol));
        }
        return val::null();
    }

    DecimalSeparator separator_;
    const Method& method_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(eoq_page) {
    using namespace emscripten;
    using namespace tarvel;
    class_<EoqPage>("EoqPage")
        .constructor<const std::string&>()
        .function("inputs", &EoqPage::Inputs)
        .function("solve", &EoqPage::Solve)
        .function("check", &EoqPage::Check)
        .class_function("captions", &EoqPage::Captions)
        .class_function("startDays", &EoqPage::StartDays)
        .class_function("unitsAddress", &EoqPage::UnitsAddress)
        .class_function("unitsOfAddress", &EoqPage::UnitsOfAddress);
}
