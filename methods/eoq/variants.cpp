// The EOQ family's variants for a class: the four cases (bought or
// produced, shortages forbidden or backordered) each with the lead time
// shorter than a cycle and longer (orders in transit), their draws, their
// margins, and the card's statement.
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "methods/eoq/eoq.h"
#include "methods/variant_drawer.h"
#include "model/error.h"
#include "report/russian.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

constexpr MethodAsked kAsked[] = {{"y", "orderQuantity", AskedUnit::Items, 2},
                                  {"t0", "cycleLength", AskedUnit::Days, 2},
                                  {"TCU", "costPerPeriod", AskedUnit::Money, 2},
                                  {"R", "reorderPoint", AskedUnit::Items, 2}};

// A variant's case: its place in kCases, by quota. The four models in turn,
// the lead time shorter than a cycle for the first four and longer for the next.
constexpr std::string_view kCases[] = {
    "без дефицита, закупка, срок короче цикла",       "с дефицитом, закупка, срок короче цикла",
    "без дефицита, производство, срок короче цикла",  "с дефицитом, производство, срок короче цикла",
    "без дефицита, закупка, срок длиннее цикла",      "с дефицитом, закупка, срок длиннее цикла",
    "без дефицита, производство, срок длиннее цикла", "с дефицитом, производство, срок длиннее цикла"};
constexpr std::size_t kModels = 4;
bool WithShortage(std::size_t target) { return target % 2 == 1; }
bool WithProduction(std::size_t target) { return target % kModels >= 2; }
bool InTransit(std::size_t target) { return target >= kModels; }

// The margins of a clear variant: L's share of a cycle no nearer than this
// to a whole number of cycles (where the orders in transit change), its
// reorder point's case the same with L this much longer or shorter (an
// order placed while a run is under way or not, R above or below zero), and
// the smallest order and cycle a card asks.
constexpr double kCycleShareMargin = 0.15;
constexpr double kLeadStretch = 0.08;
constexpr double kLeastOrder = 20, kLeastCycleDays = 2;

// The cycle in days of a problem's texts solved with no lead time (L does not change it).
double CycleDays(MethodTexts texts, const DecimalSeparator& separator) {
    texts.inputs.emplace_back("L", "0");
    return SolveEoqProblem(EoqProblemOf(ReadEoq(texts, separator), separator)).cycleDays;
}

// A cost a unit a day, in thousandths, as one for `period`: a year's 365
// days, a week's 7, ... (as the model converts a holding cost between
// periods), in thousandths again.
std::string CostIn(std::int64_t thousandthsADay, Period period, const DecimalSeparator& separator) {
    return Thousandths(thousandthsADay * 365 / PeriodsPerYear(period), separator);
}

MethodTexts Draw(RandomStream& random, std::size_t target, const ProblemUnits& units,
                 const DecimalSeparator& separator) {
    // Drawn a day, then written for the set's periods: the demand's for its working days.
    const std::int64_t demand = random.Between(40, 400) * units.daysPerPeriod;
    const std::int64_t holding = random.Between(5, 60);  // thousandths of money a unit a day
    MethodTexts texts;
    texts.units = units;
    texts.inputs = {{"D", std::to_string(demand)},
                    {"K", std::to_string(random.Between(20, 150))},
                    {"h", CostIn(holding, units.HoldingPeriod(), separator)}};
    if (WithShortage(target)) {
        texts.inputs.emplace_back("p", CostIn(holding * random.Between(2, 8), units.HoldingPeriod(), separator));
    }
    if (WithProduction(target)) {
        const std::int64_t rate = random.Between(13, 40);  // tenths of D
        texts.inputs.emplace_back("a", std::to_string((demand * rate + 5) / 10));
    }
    const double cycle = CycleDays(texts, separator);
    const double share = InTransit(target) ? random.Uniform(1.15, 2.85) : random.Uniform(0.2, 0.85);
    texts.inputs.emplace_back("L", std::to_string(std::max<std::int64_t>(1, std::llround(cycle * share))));
    return texts;
}

// The reorder point's case: the orders in transit, whether it falls while a
// run is under way, and R's sign.
struct ReorderCase {
    std::int64_t inTransit = 0;
    bool duringRun = false, belowZero = false;
    bool operator==(const ReorderCase&) const = default;
};
ReorderCase ReorderCaseOf(EoqProblem problem, double stretch) {
    problem.leadDays = ext::Mul(problem.leadDays, Extended(stretch));
    const EoqSolution s = SolveEoqProblem(problem);
    return {s.ordersInTransit, s.orderDuringRun, s.reorderPoint < 0};
}

bool Clear(const SolvedRun& run, std::size_t target) {
    // A run solved already: its problem is read without a refusal, whatever mark its messages would speak.
    const EoqProblem problem = EoqProblemOf(run.values, DecimalSeparator::Comma());
    const EoqSolution s = SolveEoqProblem(problem);
    if (problem.shortage.has_value() != WithShortage(target) ||
        problem.production.has_value() != WithProduction(target) || (s.ordersInTransit > 0) != InTransit(target)) {
        return false;
    }
    const double share = ext::ToDouble(problem.leadDays) / s.cycleDays;
    const double fraction = share - std::floor(share);
    const ReorderCase reorder = ReorderCaseOf(problem, 1);
    return s.quantity >= kLeastOrder && s.cycleDays >= kLeastCycleDays && fraction > kCycleShareMargin &&
           fraction < 1 - kCycleShareMargin && ReorderCaseOf(problem, 1 - kLeadStretch) == reorder &&
           ReorderCaseOf(problem, 1 + kLeadStretch) == reorder;
}

// A sentence's end: its period, unless it ends with one already ("руб.").
std::string Ended(std::string text) {
    if (!text.ends_with('.')) text += '.';
    return text;
}

// A period after "за" and "на": "год", "месяц", "неделю", "сутки".
std::string_view Accusative(Period period) {
    constexpr std::string_view kForms[] = {"сутки", "неделю", "месяц", "квартал", "год"};
    return kForms[static_cast<std::size_t>(period)];
}

// How a holding cost of the holding's period becomes one of the demand's,
// as the model converts it (by the periods in a year): "×1/12".
std::string Conversion(Period from, Period to) {
    std::int64_t a = PeriodsPerYear(from), b = PeriodsPerYear(to);
    const std::int64_t common = std::gcd(a, b);
    a /= common;
    b /= common;
    return "×" + std::to_string(a) + (b == 1 ? "" : "/" + std::to_string(b));
}

std::vector<std::string> Statement(const SolvedRun& run, const DecimalSeparator& separator) {
    const EoqProblem problem = EoqProblemOf(run.values, separator);
    const auto number = [&](const Extended& value) { return FormatNumber(value, separator); };
    const std::string unit = UnitText(problem.units), money = problem.units.Money();
    const std::string per(PerPeriod(problem.units.period));
    const std::string holdingPer(PerPeriod(problem.units.HoldingPeriod()));
    const bool inDays = problem.units.period == Period::Day;
    const std::string days = inDays ? " сут." : " раб. дн.";
    const std::string dash(kDash);
    std::vector<std::string> lines;
    std::string demand = "Спрос" + dash + number(problem.demand) + " " + unit + " " + per + ", равномерно";
    if (!inDays) {
        const std::string count = std::to_string(problem.units.daysPerPeriod);
        demand += "; " + count + " " + std::string(Agreeing(count, kWorkingDays)) + " " + per;
    }
    lines.push_back(demand + ".");
    if (problem.production) {
        lines.push_back(Ended("Запас пополняется партиями, которые выпускаются с темпом " +
                              number(*problem.production) + " " + unit + " " + per + "; запуск партии стоит " +
                              number(problem.orderCost) + " " + money));
    } else {
        lines.push_back(
            Ended("Заказ поставляется целиком; размещение заказа стоит " + number(problem.orderCost) + " " + money));
    }
    // h and p as given, for the holding's own period.
    const Extended holding = problem.holdingGiven.value_or(problem.holding);
    lines.push_back("Хранение 1 " + unit + " запаса стоит " + number(holding) + " " + money + " " + holdingPer + ".");
    if (problem.shortage) {
        const Extended shortage = problem.shortageGiven.value_or(*problem.shortage);
        lines.push_back("Дефицит допускается: невыполненные заказы ждут поставки, недостача 1 " + unit + " стоит " +
                        number(shortage) + " " + money + " " + holdingPer + ".");
    }
    if (!problem.shortage) lines.push_back("Дефицит не допускается.");
    if (problem.holdingGiven) {
        const Period from = problem.units.HoldingPeriod(), to = problem.units.period;
        lines.push_back(std::string(problem.shortage ? "Хранение и дефицит за " : "Хранение за ") +
                        std::string(Accusative(from)) + (problem.shortage ? " пересчитываются" : " пересчитывается") +
                        " на " + std::string(Accusative(to)) + " по числу периодов в году: " + Conversion(from, to) +
                        ".");
    }
    lines.push_back("Срок выполнения заказа" + dash + number(problem.leadDays) + days);
    lines.push_back(std::string("Найдите оптимальный размер ") + (problem.production ? "партии" : "заказа") +
                    " y, длину цикла t0 в " + (inDays ? "сутках" : "рабочих днях") + ", затраты " + per +
                    " TCU и точку заказа R (чистый запас, при котором делается заказ" +
                    (problem.production ? "; заказ может прийтись и на выпуск партии, когда запас растёт" : "") + ").");
    return lines;
}

constexpr MethodVariants kVariants{.asked = kAsked,
                                   .cases = kCases,
                                   .caseHeading = "Случай",
                                   .keyTitle = ", экономичный размер заказа",
                                   .draw = Draw,
                                   .clear = Clear,
                                   .statement = Statement,
                                   .page = "eoq.html"};

}  // namespace

const MethodVariants& EoqVariants() { return kVariants; }

}  // namespace tarvel
