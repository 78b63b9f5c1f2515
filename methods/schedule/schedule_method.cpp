#include "methods/schedule/schedule_method.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/error.h"
#include "model/extended.h"
#include "model/schedule.h"
#include "model/steps.h"

namespace tarvel {

namespace {

// A tier's EOQ on a holding cost `h`: √(2·(K + Fj)·D/h).
std::optional<double> EconomicQuantity(const At& at, const std::string& j, std::optional<double> h) {
    const auto k = at("K"), f = at("F" + j), d = at("D");
    if (!h || !k || !f || !d || *h <= 0) return std::nullopt;
    return std::sqrt(2 * (*k + *f) * *d / *h);
}

// The data's name for what h (or i) as the problem states it for its own
// period is, over the one converted into the demand's (12 for an annual
// rate in a monthly problem); none where the two periods are one.
constexpr std::string_view kUnconvertedFactor = "holding's own period";

// A tier's holding left in its own period: i·c# or h, times that factor.
std::optional<double> UnconvertedHolding(const At& at, const std::string& j) {
    const auto factor = at(kUnconvertedFactor);
    if (!factor) return std::nullopt;
    if (const auto i = at("i")) return Times(at("c" + j), *i * *factor);
    return Times(at("h" + j), *factor);
}

constexpr MistakeRule kScheduleMistakes[] = {
    {"EOQ", true, "без множителя 2 под корнем",
     [](const At& at, const std::string& j) { return Times(at("EOQ" + j), 1 / std::sqrt(2.0)); }},
    {"h", true, "h# = i: доля хранения не умножена на цену c#",
     [](const At& at, const std::string&) { return at("i"); }},
    {"EOQ", true, "EOQ# с h = i: доля хранения не умножена на цену c#",
     [](const At& at, const std::string& j) { return EconomicQuantity(at, j, at("i")); }},
    {"h", true, kUnconvertedHolding,
     [](const At& at, const std::string& j) { return at("i") ? UnconvertedHolding(at, j) : std::nullopt; }},
    {"EOQ", true, kUnconvertedHolding,
     [](const At& at, const std::string& j) { return EconomicQuantity(at, j, UnconvertedHolding(at, j)); }},
    {"EOQ", true, "хранение по цене первой ступени, без скидки",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto i = at("i"), c1 = at("c1");
         if (j == "1" || !i || !c1) return std::nullopt;
         return EconomicQuantity(at, j, *i * *c1);
     }},
    {"q", true, "взят EOQ#, хотя он ниже начала ступени b#",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto eoq = at("EOQ" + j), from = at("b" + j);
         return eoq && from && *eoq < *from ? eoq : std::nullopt;
     }},
    {"q", true, "взято начало ступени b#, хотя EOQ# в ней",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto eoq = at("EOQ" + j), from = at("b" + j);
         return eoq && from && *eoq >= *from ? from : std::nullopt;
     }},
    {"cost", true, "без стоимости покупки c#·D",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto cost = at("cost" + j), c = at("c" + j), d = at("D");
         if (!cost || !c || !d) return std::nullopt;
         return *cost - *c * *d;
     }},
    {"c", false, "взята средняя цена заказа, а не цена ступени",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto j = at("j"), y = at("y");
         if (!j || !y || *y <= 0) return std::nullopt;
         const std::string tier = std::to_string(static_cast<int>(*j));
         const auto c = at("c" + tier), f = at("F" + tier);
         if (!c || !f || *f == 0) return std::nullopt;
         return *c + *f / *y;
     }},
    {"t0", false, "t0 = D/y: дробь перевёрнута",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), d = at("D");
         if (!y || !d || *y == 0 || at("N") != 1.0) return std::nullopt;
         return *d / *y;
     }},
    {"t0", false, "t0 = y/D оставлено в долях периода, а не в рабочих днях",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), d = at("D");
         if (!y || !d || *d == 0 || at("N") == 1.0) return std::nullopt;
         return *y / *d;
     }},
    {"n", false, "n = 0: не учтены заказы в пути (L ≥ t0)",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto l = at("L"), t0 = at("t0");
         if (!l || !t0 || !(*t0 > 0) || *l < *t0) return std::nullopt;
         return 0.0;
     }},
    {"Le", false, "Le = L: заказы в пути не учтены", [](const At& at, const std::string&) { return at("L"); }},
    {"R", false, "R = D·L: не учтены заказы в пути",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto d = at("D"), l = at("L"), n = at("N");
         if (!d || !l || !n) return std::nullopt;
         return *d * *l / *n;
     }},
};

// A schedule's answer as a mistake gives it: its y, t0, price, tier and R.
void AddSolution(const ScheduleProblem& problem, const ScheduleSolution& solution, const std::string& name,
                 WrongValueCatalogue& catalogue) {
    const Candidate& best = solution.Chosen();
    catalogue.Add("y", best.quantity, name);
    catalogue.Add("t0", solution.cycle, name);
    catalogue.Add("c", ext::ToDouble(problem.schedule.tiers[best.tier].price), name);
    catalogue.Add("j", static_cast<double>(best.tier + 1), name);
    catalogue.Add("R", solution.reorderPoint, name);
}

void ScheduleMistakes(const ExerciseRun& run, const ScheduleProblem& problem, WrongValueCatalogue& catalogue) {
    const ScheduleSolution solution = SolveSchedule(problem);
    const double demand = ext::ToDouble(problem.demand);
    const Candidate& best = solution.Chosen();
    for (std::size_t k = 0; k < solution.candidates.size(); ++k) {
        if (k == solution.chosen) continue;
        const Candidate& other = solution.candidates[k];
        const std::string name = "взят кандидат ступени " + std::to_string(other.tier + 1);
        catalogue.Add("y", other.quantity, name);
        catalogue.Add("t0", other.quantity / demand, name);
        catalogue.Add("c", ext::ToDouble(problem.schedule.tiers[other.tier].price), name);
        catalogue.Add("j", static_cast<double>(other.tier + 1), name);
    }
    // The tier's EOQ in place of its break, and the reverse.
    const TierWorking& tier = solution.tiers[best.tier];
    const std::string place = std::to_string(best.tier + 1);
    if (best.tier > 0 && best.quantity == tier.from && std::isfinite(tier.economicQuantity)) {
        catalogue.Add("y", tier.economicQuantity, "взят EOQ ступени " + place + ", а не её начало");
        catalogue.Add("t0", tier.economicQuantity / demand, "взят EOQ ступени " + place + ", а не её начало");
    } else if (best.tier > 0) {
        catalogue.Add("y", tier.from, "взято начало ступени " + place + " вместо её EOQ");
        catalogue.Add("t0", tier.from / demand, "взято начало ступени " + place + " вместо её EOQ");
    }
    ScheduleProblem swapped = problem;
    const bool incremental = problem.discount == DiscountKind::Incremental;
    swapped.discount = incremental ? DiscountKind::AllUnits : DiscountKind::Incremental;
    AddSolution(swapped, SolveSchedule(swapped),
                incremental ? "скидка понята как на весь заказ"
                            : "скидка понята как на " + problem.units.Items() + " сверх порога",
                catalogue);
    if (problem.holding.isRate) {
        ScheduleProblem first = problem;
        first.holding = {false, ext::Mul(problem.holding.value, problem.schedule.tiers.front().price)};
        AddSolution(first, SolveSchedule(first), "хранение по цене первой ступени, без скидки", catalogue);
    }
    // The average price paid a unit taken for the tier's price c (the check's
    // own named slip).
    if (const std::optional<AnswerNumber>& average = run.ok.answer.averagePrice) {
        catalogue.Add("c", average->value, "взята средняя цена заказа, а не цена ступени");
    }
    if (solution.ordersInTransit >= 1) {
        catalogue.Add("R", ext::ToDouble(ext::Mul(problem.demand, problem.leadPeriods)),
                      "R = D·L: не учтены заказы в пути");
    }
    // t0 = y/D left in the period where working days are asked (it goes in
    // as the periods that many days would be).
    if (const int days = problem.units.daysPerPeriod; days > 1) {
        catalogue.Add("t0", solution.cycle / days, "t0 = y/D оставлено в долях периода, а не в рабочих днях");
    }
    // h (or i) as stated for its own period, taken for the demand's.
    if (problem.holding.given) {
        ScheduleProblem unconverted = problem;
        unconverted.holding.value = *problem.holding.given;
        AddSolution(unconverted, SolveSchedule(unconverted), std::string(kUnconvertedHolding), catalogue);
    }
}

}  // namespace

std::vector<AskedNumber> ScheduleAskedNumbers(const std::optional<ProblemUnits>& units) {
    const std::string unit = units ? UnitText(*units) : "л";
    const bool inDays = !units || units->period == Period::Day;
    return {{"y", unit, "order_quantity", 2, &Answer::orderQuantity},
            {"c", units ? units->Money() : "$", "price", 2, &Answer::price},
            {"j", "", "tier", 0, &Answer::tier},
            {"R", unit, "reorder_point", 2, &Answer::reorderPoint},
            inDays ? AskedNumber{"t0", "сут.", "cycle", 2, &Answer::cycle}
                   : AskedNumber{"t0", "раб. дн.", "cycle_days", 2, &Answer::cycleDays}};
}

std::optional<ScheduleProblem> ScheduleProblemOf(const ExerciseRun& run, const ScheduleTerms& terms,
                                                 const DecimalSeparator& separator) {
    std::optional<ScheduleProblem> problem;
    DisplayedError([&] { problem = ReadScheduleProblem(ScheduleTextsOf(run.window, terms), separator); });
    return problem;
}

std::vector<WrongValue> ScheduleWrongValues(const ExerciseRun& run, const std::optional<ScheduleProblem>& problem) {
    if (run.FirstError() || !problem) return {};
    const std::vector<AskedNumber> asked = ScheduleAskedNumbers(run.ok.answer.units);
    WrongValueCatalogue catalogue(run.ok.answer, asked);
    // A mistake's own computation may fail: it then gives what it got so far.
    RaisedMessage([&] { ScheduleMistakes(run, *problem, catalogue); });
    return catalogue.Take();
}

SolvedSteps ScheduleSolved(const ExerciseRun& run, const ScheduleTerms& terms, const DecimalSeparator& separator) {
    SolvedSteps solved;
    std::optional<ScheduleProblem> problem = ScheduleProblemOf(run, terms, separator);
    solved.mistakeRules = kScheduleMistakes;
    solved.wrongValues = ScheduleWrongValues(run, problem);
    if (!problem) {
        solved.stepsOn = [](const StepValues&) { return std::vector<Step>{}; };
        return solved;
    }
    const bool unconverted = problem->holding.given.has_value();
    const Period period = problem->units.period, holdingPeriod = problem->units.HoldingPeriod();
    // Solved once: the steps again on a student's numbers compute on the same solution.
    auto schedule = std::make_shared<const SolvedSchedule>(std::move(*problem));
    solved.steps = schedule->Steps();
    solved.data = schedule->Data();
    if (unconverted) {
        solved.data.emplace_back(kUnconvertedFactor,
                                 static_cast<double>(PeriodsPerYear(period)) / PeriodsPerYear(holdingPeriod));
    }
    solved.stepsOn = [schedule](const StepValues& assumed) { return schedule->Steps(assumed); };
    solved.valuesOn = [schedule](const StepValues& assumed) { return schedule->Values(assumed); };
    solved.valueOn = [schedule = std::move(schedule)](const StepValues& assumed, std::size_t step) {
        return schedule->Value(assumed, step);
    };
    return solved;
}

}  // namespace tarvel
