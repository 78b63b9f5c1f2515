// «Проверить себя» on the exercise pages calls into the program through
// Emscripten's bindings: a module of its own (tarvel-check.js), loaded when
// a student opens it. The exercise comes as the page's address gives it
// (the window's changed fields, or the schedule page's keys); the steps and
// every verdict are classwork/check.h's.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classwork/check.h"
#include "classwork/variants.h"
#include "io/options.h"
#include "io/variant_settings.h"
#include "methods/solved.h"
#include "model/error.h"
#include "model/input_set.h"
#include "web/page_address.h"

namespace tarvel {
namespace {

using emscripten::val;

struct StepView {
    std::string symbol, name, unit;
};

struct VerdictView {
    std::string symbol, verdict, text, hint;
    val shown = val::null();
};

class Checker {
public:
    // `separator`: the decimal separator the page's fields are written with.
    explicit Checker(const std::string& separator) : separator_(DecimalSeparator::Accept(separator)) {}

    // The exercise's steps: {symbol, name, unit}, in the working's order.
    // `address`: the page's address as [key, text] pairs.
    val Steps(const val& address) const {
        val steps = val::array();
        RaisedMessage([&] {
            for (const Step& step : ExerciseSteps(ExerciseOf(address), separator_)) {
                steps.call<void>("push",
                                 val(StepView{step.definition.symbol, step.definition.name, step.definition.unit}));
            }
        });
        return steps;
    }

    // Every step's verdict (`texts`: the texts typed by the steps' symbols),
    // with the values of the steps in `revealed` (symbols): {symbol, verdict
    // ("right", "rightOnYours", "mistake", "wrong", "unread", or "blank" for
    // one not typed), text, hint, shown (or null)}, in the working's order.
    val Check(const val& address, const val& texts, const val& revealed) const {
        val verdicts = val::array();
        RaisedMessage([&] {
            const SolvedSteps solved = SolvedStepsOf(ExerciseOf(address), separator_);
            std::vector<WrittenStep> written;
            CheckOptions options;
            options.everyStep = true;
            for (const Step& step : solved.steps) {
                const val text = texts[step.definition.symbol];
                if (text.isString() && !text.as<std::string>().empty())
                    written.push_back({step.definition.symbol, text.as<std::string>()});
            }
            for (unsigned i = 0; i < revealed["length"].as<unsigned>(); ++i)
                options.revealed.push_back(revealed[i].as<std::string>());
            for (const StepVerdict& v : CheckSteps(solved, written, options, separator_)) {
                verdicts.call<void>("push", val(VerdictView{v.definition.symbol, std::string(VerdictName(v.kind)),
                                                            v.text, v.hint, v.shown ? val(*v.shown) : val::null()}));
            }
        });
        return verdicts;
    }

    // A card's exercise made again from the settings and the variant's
    // number in its check's address (the card's short query, or an earlier
    // card's long one; `page`: the page's kind, "window" or "schedule"):
    // {pairs: the exercise page's address of it as [key, text] pairs, title:
    // «Вариант 07, зерно 42», statement: the card's lines}, or null where the
    // address is no card's or its settings make none.
    val Card(const val& address, const std::string& page) const {
        val card = val::null();
        RaisedMessage([&] {
            const std::optional<ExerciseKind> kind = ChoiceOf<ExerciseKind>(Option::Kind, page);
            const std::optional<CardCheckTexts> texts =
                kind ? CardCheckOf(page::QueryOf(address), *kind) : std::nullopt;
            if (!texts || !texts->settings.seed) return;
            const ReadSettings read = ReadVariantSettings(texts->settings);
            if (read.problem) return;
            const VariantSet set = GenerateVariants(read.settings, separator_);
            const Variant& variant = set.variants.back();
            const std::optional<std::uint64_t> count =
                texts->count ? WholeNumber(*texts->count, kMostVariants) : std::nullopt;
            val pairs = val::array();
            const Exercise& exercise = variant.exercise;
            const AddressQuery query = exercise.schedule ? ScheduleAddressOf(exercise) : AddressQuery{};
            for (const auto& [key, text] : query) pairs.call<void>("push", PairOf(key, text));
            if (!exercise.schedule) {
                for (const auto& [field, text] : exercise.assignments)
                    pairs.call<void>("push", PairOf(std::string(FieldName(field)), text));
            }
            val statement = val::array();
            for (const std::string& line : variant.statement) statement.call<void>("push", line);
            card = val::object();
            card.set("pairs", pairs);
            card.set("title",
                     VariantTitle(variant.number, std::max<std::size_t>(count.value_or(0), set.variants.size())) +
                         ", зерно " + SeedText(read.settings.seed));
            card.set("statement", statement);
        });
        return card;
    }

private:
    static val PairOf(const std::string& key, const std::string& text) {
        val pair = val::array();
        pair.call<void>("push", key);
        pair.call<void>("push", text);
        return pair;
    }

    static Exercise ExerciseOf(const val& address) { return page::ExerciseOfAddress(page::QueryOf(address)); }

    DecimalSeparator separator_;
};

}  // namespace
}  // namespace tarvel

EMSCRIPTEN_BINDINGS(check_page) {
    using namespace emscripten;
    using namespace tarvel;
    value_object<StepView>("StepView")
        .field("symbol", &StepView::symbol)
        .field("name", &StepView::name)
        .field("unit", &StepView::unit);
    value_object<VerdictView>("VerdictView")
        .field("symbol", &VerdictView::symbol)
        .field("verdict", &VerdictView::verdict)
        .field("text", &VerdictView::text)
        .field("hint", &VerdictView::hint)
        .field("shown", &VerdictView::shown);
    class_<Checker>("Checker")
        .constructor<const std::string&>()
        .function("steps", &Checker::Steps)
        .function("check", &Checker::Check)
        .function("card", &Checker::Card);
}
