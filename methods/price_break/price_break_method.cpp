#include "methods/price_break/price_break_method.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/error.h"
#include "model/extended.h"
#include "model/input_set.h"
#include "model/price_break.h"
#include "model/steps.h"

namespace tarvel {

namespace {

constexpr MistakeRule kWindowMistakes[] = {
    {"ym", false, "без множителя 2 под корнем: √(K·D/h)",
     [](const At& at, const std::string&) { return Times(at("ym"), 1 / std::sqrt(2.0)); }},
    {"ym", false, "не извлечён корень: 2·K·D/h",
     [](const At& at, const std::string&) { return Times(at("ym"), at("ym").value_or(0)); }},
    {"TCU1", false, "TCU1 по цене c2, а не c1",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto tcu1 = at("TCU1"), c1 = at("c1"), c2 = at("c2"), d = at("D");
         if (!tcu1 || !c1 || !c2 || !d) return std::nullopt;
         return *tcu1 - (*c1 - *c2) * *d;
     }},
    {"TCU1", false, "TCU1 без стоимости покупки c1·D",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto tcu1 = at("TCU1"), c1 = at("c1"), d = at("D");
         if (!tcu1 || !c1 || !d) return std::nullopt;
         return *tcu1 - *c1 * *d;
     }},
    {"Q", false, "взят меньший корень",
     [](const At& at, const std::string&) -> std::optional<double> {
         // The roots' product is the constant term 2·K·D/h.
         const auto q = at("Q"), d = at("D"), k = at("K"), h = at("h");
         if (!q || !d || !k || !h) return std::nullopt;
         return 2 * *k * *d / *h / *q;
     }},
    {"zone", false, "зоны 1 и 3 перепутаны",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto zone = at("zone");
         if (!zone || *zone == 2) return std::nullopt;
         return 4 - *zone;
     }},
    {"y", false, "взят ym, хотя q в зоне 2: заказывают q",
     [](const At& at, const std::string&) { return at("zone") == 2.0 ? at("ym") : std::nullopt; }},
    {"y", false, "взят порог q, хотя q в зоне 1: заказывают ym",
     [](const At& at, const std::string&) { return at("zone") == 1.0 ? at("q") : std::nullopt; }},
    {"y", false, "взят порог q, хотя q в зоне 3: заказывают ym",
     [](const At& at, const std::string&) { return at("zone") == 3.0 ? at("q") : std::nullopt; }},
    {"t", false, "t не округлено до целых суток",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), r = at("R"), d = at("D");
         if (!y || !r || !d) return std::nullopt;
         return (*y - *r) / *d;
     }},
    {"t", false, "t = y/D: не вычтен запас R",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), d = at("D");
         if (!y || !d) return std::nullopt;
         return std::nearbyint(*y / *d);
     }},
};

double Read(const ReadFields& fields, Field field) { return ext::ToDouble(fields.Value(field)); }

double Rounded(Extended value) { return static_cast<double>(ext::RoundToInt64(value)); }

void WindowMistakes(const ExerciseRun& run, const ReadFields& window, const PriceBreakModel& model,
                    WrongValueCatalogue& catalogue) {
    const Answer& a = run.ok.answer;
    if (!a.zone || !a.orderQuantity || !a.reorderPoint || !a.interval) return;
    const Extended demand(Read(window, Field::Label_D));
    const Extended y(a.orderQuantity->value), r(a.reorderPoint->value);
    const double q = Read(window, Field::Label_q);
    const auto zone = static_cast<int>(a.zone->value);
    // The branch not taken: q in zone 1 or 3 orders ym, in zone 2 q.
    const double other = zone == 2 ? model.EconomicQuantity() : q;
    std::string branch = zone == 2 ? "взят ym, хотя q в зоне 2: заказывают q"
                                   : "взят порог q, хотя q в зоне " + std::to_string(zone) + ": заказывают ym";
    catalogue.Add("y", other, branch);
    catalogue.Add("t", Rounded(ext::Div(ext::Sub(Extended(other), r), demand)), std::move(branch));
    // Q only where the model can find it (zone 1 never needs it).
    RaisedMessage([&] { catalogue.Add("y", model.ZoneLimit(), "взята граница зоны Q вместо размера заказа"); });
    const Extended lead(Read(window, Field::Label_L));
    catalogue.Add("R", ext::ToDouble(lead), "R = L: срок не умножен на дневной спрос D");
    catalogue.Add("R", ext::ToDouble(ext::Mul(lead, Extended(Read(window, Field::LabeledEdit2)))),
                  "взято число машин в день вместо D");
    catalogue.Add("R", ext::ToDouble(ext::Mul(lead, Extended(Read(window, Field::LabeledEdit1)))),
                  "взят расход масла на машину вместо D");
    const Extended days = ext::Div(ext::Sub(y, r), demand);
    catalogue.Add("t", ext::ToDouble(days), "t не округлено до целых суток");
    // Rounded the other way: only where (y - R)/D is not whole.
    const double rounded = Rounded(days);
    const double below = std::floor(ext::ToDouble(days));
    if (below != ext::ToDouble(days))
        catalogue.Add("t", rounded == below ? below + 1 : below, "t округлено в другую сторону");
    const Extended cycle = ext::Div(y, demand);
    catalogue.Add("t", ext::ToDouble(cycle), "t = y/D: не вычтен запас R");
    catalogue.Add("t", Rounded(cycle), "t = y/D: не вычтен запас R");
}

}  // namespace

const std::vector<AskedNumber>& PriceBreakAskedNumbers() {
    static const std::vector<AskedNumber> asked = {{"y", "л", "order_quantity", 2, &Answer::orderQuantity},
                                                   {"R", "л", "reorder_point", 2, &Answer::reorderPoint},
                                                   {"t", "сут.", "interval", 0, &Answer::interval}};
    return asked;
}

namespace {

// `model`: on `fields`, nothing assumed.
std::vector<WrongValue> WrongValuesOn(const ExerciseRun& run, const ReadFields& fields, const PriceBreakModel& model) {
    if (run.FirstError()) return {};
    WrongValueCatalogue catalogue(run.ok.answer, PriceBreakAskedNumbers());
    // A mistake's own computation may fail (a limit the exercise never
    // needed): it then gives what it got so far.
    RaisedMessage([&] { WindowMistakes(run, fields, model, catalogue); });
    return catalogue.Take();
}

}  // namespace

std::vector<WrongValue> PriceBreakWrongValues(const ExerciseRun& run, const DecimalSeparator& separator) {
    const ReadFields fields(run.window.Inputs(), separator);
    return WrongValuesOn(run, fields, PriceBreakModel(fields));
}

namespace {

// The steps of `fields`, the run's texts read once (the steps keep them), on
// `model`, a model on them that may have computed some already.
SolvedSteps SolvedOn(const ExerciseRun& run, ReadFields& fields, const PriceBreakModel& model) {
    SolvedSteps solved;
    // The wrong values' quantities computed once for the steps too.
    solved.wrongValues = WrongValuesOn(run, fields, model);
    solved.steps = WindowSteps(fields, {}, &model);
    solved.data = WindowData(fields);
    // Held by the steps whatever becomes of the run (`model` is done with them).
    auto held = std::make_shared<const ReadFields>(std::move(fields));
    solved.stepsOn = [held](const StepValues& assumed) { return WindowSteps(*held, assumed); };
    solved.valuesOn = [held = std::move(held)](const StepValues& assumed) { return WindowStepValues(*held, assumed); };
    solved.mistakeRules = kWindowMistakes;
    return solved;
}

}  // namespace

SolvedSteps PriceBreakSolved(const ExerciseRun& run, const DecimalSeparator& separator) {
    ReadFields fields(run.window.Inputs(), separator);
    const PriceBreakModel model(fields);
    return SolvedOn(run, fields, model);
}

SolvedExercise PriceBreakSolvedExercise(const Assignments& assignments, const WindowCore& started) {
    SolvedExercise solved{AppliedRun(started, assignments), {}};
    ReadFields fields(solved.run.window.Inputs(), started.Separator());
    const PriceBreakModel model(fields);
    solved.run.ok = solved.run.window.Ok(AnswerAlone(), model);
    solved.solved = SolvedOn(solved.run, fields, model);
    return solved;
}

}  // namespace tarvel
