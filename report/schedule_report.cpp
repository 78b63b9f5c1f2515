#include "report/schedule_report.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "model/steps.h"
#include "report/rounding.h"
#include "report/russian.h"

namespace tarvel {

namespace {

// A sentence's end: its full stop, unless its last word has one ("1 шт.").
std::string Sentence(std::string text) {
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

// A schedule's list in the statement: every tier up to this many, else the
// first three and the last two.
constexpr std::size_t kListedTiers = 8;

}  // namespace

// (schedule_report.h)
NounForms PeriodNoun(Period period) {
    switch (period) {
        case Period::Day:
            return {"день", "дня", "дней", "дня"};
        case Period::Week:
            return {"неделя", "недели", "недель", "недели"};
        case Period::Month:
            return {"месяц", "месяца", "месяцев", "месяца"};
        case Period::Quarter:
            return {"квартал", "квартала", "кварталов", "квартала"};
        case Period::Year:
            break;
    }
    return {"год", "года", "лет", "года"};
}

namespace {

// The words of a problem's unit and period: the garage's litres a day, or
// the problem's own ("шт.", "в год").
struct Words {
    std::string unit;                 // "л", or the problem's own
    std::string per = "в сутки";      // a cost's or a demand's period
    std::string in = "в сутках";      // "в году 250 рабочих дней"
    std::string daily = "Дневной";    // the demand's
    std::string perUnit = "за литр";  // a price's
    std::string ofUnit = "литра";     // "от цены литра"
    std::string items;                // "действует на все литры заказа"
    NounForms period;                 // "года" after t0's number
    std::string money = "$";          // after a sum
    std::string holdingPer;           // the holding's period: "в сутки", ... "в год"

    explicit Words(const ProblemUnits& units)
        : unit(units.UnitWord()),
          items(units.Items()),
          money(units.Money()),
          holdingPer(PerPeriod(units.HoldingPeriod())) {
        if (!units.unit.empty()) {
            perUnit = "за 1" + std::string(kNoBreak) + unit;
            ofUnit = "1" + std::string(kNoBreak) + unit;
        }
        switch (units.period) {
            case Period::Day:
                break;
            case Period::Week:
                per = std::string(PerPeriod(Period::Week)), in = "в неделе", daily = "Недельный",
                period = PeriodNoun(Period::Week);
                break;
            case Period::Month:
                per = std::string(PerPeriod(Period::Month)), in = "в месяце", daily = "Месячный",
                period = PeriodNoun(Period::Month);
                break;
            case Period::Quarter:
                per = std::string(PerPeriod(Period::Quarter)), in = "в квартале", daily = "Квартальный",
                period = PeriodNoun(Period::Quarter);
                break;
            case Period::Year:
                per = std::string(PerPeriod(Period::Year)), in = "в году", daily = "Годовой",
                period = PeriodNoun(Period::Year);
                break;
        }
    }
};

// Working days, as a number agrees with them.
constexpr NounForms kWorkingDays = {"рабочий день", "рабочих дня", "рабочих дней", "рабочего дня"};

class Writer {
public:
    Writer(const DecimalSeparator& separator, const ProblemUnits& units)
        : separator_(separator), units_(units), words_(units) {}

    std::string operator()(Extended value) const { return FormatNumber(value, separator_); }
    const Words& W() const { return words_; }

    std::string Tier(const PriceTier& tier) const {
        const std::string nb(kNoBreak);
        return "от " + (*this)(tier.from) + nb + words_.unit + std::string(kDash) + (*this)(tier.price) + nb +
               words_.money;
    }

    std::string Range(const TierWorking& tier) const {
        if (!tier.to) return "от " + (*this)(tier.from) + " " + words_.unit;
        return "от " + (*this)(tier.from) + " до " + (*this)(*tier.to) + " " + words_.unit;
    }

    std::string Cost(const DailyCostParts& cost) const {
        return (*this)(cost.purchase) + " + " + (*this)(cost.ordering) + " + " + (*this)(cost.holding) + " = " +
               (*this)(cost.total) + " " + words_.money + " " + words_.per;
    }

    std::string Candidate(const tarvel::Candidate& candidate) const {
        std::string text = (*this)(candidate.quantity) + " " + words_.unit;
        if (candidate.minimumOrder) text += " (минимальный заказ)";
        return text + ": " + Cost(candidate.cost);
    }

    // A time in the problem's period: days for a day ("5,6 сут"), else its
    // working days with the period after them ("62,5 рабочего дня (0,25 года)").
    // `digits`: its numbers to so many decimals.
    std::string Time(double periods, double days, std::string_view dayUnit, std::optional<int> digits = {}) const {
        const auto shown = [&](double value) {
            const std::string text = (*this)(value);
            return digits ? RoundedText(text, *digits, separator_, Zeros::Dropped) : text;
        };
        if (units_.period == Period::Day) return shown(periods) + " " + std::string(dayUnit);
        return Counted(shown(days), kWorkingDays) + " (" + Counted(shown(periods), words_.period) + ")";
    }

private:
    const DecimalSeparator& separator_;
    ProblemUnits units_;
    Words words_;
};

std::string PlaceName(Place place) {
    switch (place) {
        case Place::Below:
            return "ниже ступени";
        case Place::Above:
            return "выше ступени";
        case Place::Inside:
            break;
    }
    return "в ступени";
}

}  // namespace

std::string UnitText(const ProblemUnits& units) { return units.UnitWord(); }

namespace {

// The costs a period, as the chart's heading says them: "Затраты в день" (a
// day's is "в день" there, not "в сутки"), "Затраты в год".
std::string CostsHeading(const ProblemUnits& units) {
    return units.period == Period::Day ? "Затраты в день" : "Затраты " + Words(units).per;
}

}  // namespace

std::string CostAxisTitle(const ProblemUnits& units) { return CostsHeading(units) + ", " + units.Money(); }

ScheduleCaptions CaptionsOf(const ProblemUnits& units) {
    const Words w(units);
    const std::string one = "1 " + w.unit;
    const std::string perUnit = units.unit.empty() ? "за литр" : "за " + one;
    return {w.daily + " спрос D, " + w.unit,
            "Хранение " + one + " " + w.holdingPer + " h, " + w.money,
            "Доля цены за хранение " + w.holdingPer + " i",
            "h, " + w.money + " " + perUnit + " " + w.holdingPer,
            "доля i цены " + w.ofUnit + " " + w.holdingPer,
            "на " + w.items + " сверх начала ступени",
            "Цены " + perUnit,
            "от, " + w.unit,
            CostsHeading(units),
            "Стоимость заказа K, " + w.money,
            "цена, " + w.money,
            "на " + w.items + " сверх порога"};
}

std::vector<std::string> ScheduleStatement(const ScheduleProblem& problem, const DecimalSeparator& separator) {
    const Writer n(separator, problem.units);
    const Words& w = n.W();
    std::vector<std::string> lines;
    // A symbol, its number and its unit never part at a line's end.
    const std::string nb(kNoBreak);
    const auto is = [&](std::string_view symbol, Extended value, std::string_view unit) {
        return std::string(symbol) + nb + "=" + nb + n(value) + nb + std::string(unit);
    };
    std::string first = w.daily + " спрос " + is("D", problem.demand, w.unit) + ", стоимость заказа " +
                        is("K", problem.orderCost, w.money) + ", срок выполнения заказа " +
                        is("L", problem.leadTime, "сут.");
    if (problem.units.period != Period::Day) {
        first += " (" + w.in + " " + Counted(std::to_string(problem.units.daysPerPeriod), kWorkingDays) + ")";
    }
    lines.push_back(first);
    // h or i as the problem states it, in the holding's own period.
    const std::string one = "Хранение 1" + nb + w.unit + " " + w.holdingPer + std::string(kDash);
    const Extended holding = problem.holding.given.value_or(problem.holding.value);
    lines.push_back(problem.holding.isRate
                        ? Sentence(one + "доля i" + nb + "=" + nb + n(holding) + " от цены " + w.ofUnit)
                        : Sentence(one + is("h", holding, w.money)));
    lines.push_back(problem.discount == DiscountKind::AllUnits
                        ? "Скидка на весь заказ: цена ступени действует на все " + w.items + " заказа."
                        : "Скидка на " + w.items + " сверх порога: цена ступени действует только на " + w.items +
                              " сверх её начала.");
    const std::vector<PriceTier>& tiers = problem.schedule.tiers;
    std::vector<std::string> listed;
    for (std::size_t j = 0; j < tiers.size(); ++j) {
        const bool shown = tiers.size() <= kListedTiers || j < 3 || j + 2 >= tiers.size();
        if (shown) listed.push_back(n.Tier(tiers[j]));
        if (!shown && j == 3) listed.emplace_back("…");
    }
    const std::string count =
        tiers.size() > kListedTiers
            ? " (" + Counted(std::to_string(tiers.size()), {"ступень", "ступени", "ступеней", "ступени"}) + ")"
            : "";
    lines.push_back(Sentence("Цены " + w.perUnit + count + ": " + Joined(listed, ", ")));
    if (tiers.front().from > 0) {
        const std::string end = w.unit.ends_with('.') ? "" : ".";
        lines.push_back("Минимальный заказ" + std::string(kDash) + n(tiers.front().from) + std::string(kNoBreak) +
                        w.unit + end);
    }
    lines.emplace_back("Требуется определить оптимальную стратегию управления запасами.");
    return lines;
}

Answer AnswerOf(const ScheduleProblem& problem, const ScheduleSolution& solution, const DecimalSeparator& separator) {
    const Writer n(separator, problem.units);
    const Words& w = n.W();
    const auto number = [&](double value) { return AnswerNumber{value, n(value)}; };
    const Candidate& chosen = solution.Chosen();
    Answer answer;
    answer.kind = ExerciseKind::Schedule;
    answer.orderQuantity = number(chosen.quantity);
    answer.price = number(ext::ToDouble(problem.schedule.tiers[chosen.tier].price));
    answer.tier = number(static_cast<double>(chosen.tier + 1));
    answer.dailyCost = number(chosen.cost.total);
    answer.reorderPoint = number(solution.reorderPoint);
    answer.cycle = number(solution.cycle);
    if (problem.units != ProblemUnits{}) {
        answer.units = problem.units;
        answer.cycleDays = number(solution.cycleDays);
    }
    const std::string what = problem.units.unit.empty() ? " л. масла" : " " + w.unit;
    // The lines' numbers to the decimals asked for, the answer's values whole.
    const auto shown = [&](const AnswerNumber& value) {
        return problem.digits ? RoundedText(value.text, *problem.digits, separator, Zeros::Dropped) : value.text;
    };
    const std::string tierOf = "ступень " + answer.tier->text + " из " + std::to_string(problem.schedule.tiers.size());
    std::string order = "Необходимо заказывать " + shown(*answer.orderQuantity) + what;
    if (problem.discount == DiscountKind::Incremental) {
        // The average price paid a unit, and the tier's price c on the units above its start (the c
        // a student's working and its grading ask).
        const TierWorking& tier = solution.tiers[chosen.tier];
        answer.averagePrice =
            number(ext::ToDouble(ext::Add(tier.price, ext::Div(tier.fixedCost, Extended(chosen.quantity)))));
        order += " по средней цене " + shown(*answer.averagePrice) + " " + w.money + " " + w.perUnit + " (" + tierOf +
                 ": цена ступени c = " + answer.price->text + " " + w.money + " " + w.perUnit +
                 (tier.from > 0 ? " сверх " + n(tier.from) + " " + w.unit : std::string()) + "),";
    } else {
        order += " по цене " + answer.price->text + " " + w.money + " " + w.perUnit + " (" + tierOf + "),";
    }
    answer.lines = {
        order,
        "затраты " + w.per + " составят " + shown(*answer.dailyCost) + " " + w.money + ";",
        "заказ делается, когда уровень запаса понижается до " + shown(*answer.reorderPoint) + " " + w.unit + ";",
        "заказы следуют друг за другом через " + n.Time(solution.cycle, solution.cycleDays, "суток", problem.digits) +
            ".",
    };
    return answer;
}

std::vector<TierRow> TierRows(const ScheduleProblem& problem, const ScheduleSolution& solution,
                              const DecimalSeparator& separator) {
    const Writer n(separator, problem.units);
    std::vector<std::vector<std::string>> candidates(solution.tiers.size());
    for (const Candidate& candidate : solution.candidates) candidates[candidate.tier].push_back(n.Candidate(candidate));
    std::vector<TierRow> rows;
    rows.reserve(solution.tiers.size());
    for (std::size_t j = 0; j < solution.tiers.size(); ++j) {
        const TierWorking& tier = solution.tiers[j];
        TierRow row;
        row.tier = std::to_string(j + 1);
        row.range = n.Range(tier);
        row.price = n(tier.price);
        row.holding = n(tier.holding);
        if (problem.discount == DiscountKind::Incremental) row.fixedCost = n(tier.fixedCost);
        row.economicQuantity = n(tier.economicQuantity);
        row.place = PlaceName(tier.place);
        row.candidates = candidates[j].empty() ? "нет" : Joined(candidates[j], "; ");
        row.chosen = solution.Chosen().tier == j;
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

std::string Formulas(const ScheduleProblem& problem) {
    const bool rate = problem.holding.isRate;
    if (problem.discount == DiscountKind::AllUnits) {
        return std::string("TCU_j(y) = c_j·D + K·D/y + h_j·y/2, EOQ_j = √(2·K·D/h_j), ") +
               (rate ? "h_j = i·c_j" : "h_j = h") +
               "; кандидат ступени — EOQ_j, если оно в ступени, её начало b_j, если EOQ_j ниже, иначе нет";
    }
    return std::string("TCU_j(y) = c_j·D + (K + F_j)·D/y + ") + (rate ? "i·(F_j + c_j·y)/2" : "h·y/2") +
           ", F_j = Σ (c_k − c_j)·(b_(k+1) − b_k) по k < j, EOQ_j = √(2·(K + F_j)·D/h_j), " +
           (rate ? "h_j = i·c_j" : "h_j = h") + "; кандидаты — EOQ_j, лежащие в своих ступенях" +
           (problem.schedule.tiers.front().from > 0 ? ", и минимальный заказ b_1" : "");
}

// h or i converted from the holding's own period into the problem's, as a
// step: "h = 1,2 руб. в год / 12 = 0,1 руб. в месяц"; empty where the
// problem states it for its own period.
std::string Conversion(const ScheduleProblem& problem, const Writer& n) {
    if (!problem.holding.given) return "";
    const Period from = problem.units.HoldingPeriod(), to = problem.units.period;
    const int a = PeriodsPerYear(from), b = PeriodsPerYear(to);
    std::string factor;
    if (a != 1) factor += " · " + std::to_string(a);
    if (b != 1) factor += " / " + std::to_string(b);
    std::vector<std::string> counts;
    for (const Period period : {from, to}) {
        if (period != Period::Year)
            counts.push_back(Counted(std::to_string(PeriodsPerYear(period)), PeriodNoun(period)));
    }
    const bool rate = problem.holding.isRate;
    const std::string symbol = rate ? "i" : "h";
    const std::string money = rate ? "" : n.W().money + " ";
    return "хранение пересчитано на период спроса (в году " + Joined(counts, " и ") + "): " + symbol + " = " +
           n(*problem.holding.given) + " " + money + std::string(PerPeriod(from)) + factor + " = " +
           n(problem.holding.value) + " " + money + std::string(PerPeriod(to));
}

}  // namespace

namespace {

constexpr TierColumn kTierColumns[] = {
    {"Ступень", &TierRow::tier, "tier"},
    {"Размер заказа", &TierRow::range, "range"},
    {"Цена c, $", &TierRow::price, "price"},
    {"Хранение h", &TierRow::holding, "holding"},
    {"F, $", &TierRow::fixedCost, "fixedCost"},
    {"EOQ, л", &TierRow::economicQuantity, "economicQuantity"},
    {"EOQ лежит", &TierRow::place, "place"},
    {"Кандидаты: затраты в сутки (покупка + заказы + хранение)", &TierRow::candidates, "candidates"},
};

}  // namespace

std::span<const TierColumn> TierColumns() { return kTierColumns; }

ScheduleWorkingParts ScheduleWorkingOf(const ScheduleProblem& problem, const ScheduleSolution& solution,
                                       const DecimalSeparator& separator) {
    const Writer n(separator, problem.units);
    const Words& w = n.W();
    ScheduleWorkingParts parts;
    parts.formulas = Formulas(problem);
    parts.conversion = Conversion(problem, n);
    if (problem.holding.given) parts.holdingUnit = w.money + " " + w.per;  // h_j is a sum even from a rate
    parts.rows = TierRows(problem, solution, separator);
    const Candidate& chosen = solution.Chosen();
    std::string choice = "выбор: наименьшие затраты " + w.per + " " + n(chosen.cost.total) + " " + w.money +
                         " — заказ " + n(chosen.quantity) + " " + w.unit + " по цене " +
                         n(problem.schedule.tiers[chosen.tier].price) + " " + w.money + " (ступень " +
                         std::to_string(chosen.tier + 1) + ")";
    if (solution.tieDecided) choice += "; у другого кандидата затраты те же, взят меньший заказ";
    if (solution.clamped) choice += "; ни одно EOQ не легло в свою ступень (округление у границы), взяты ближайшие";
    parts.conclusion.push_back(choice);
    // The reorder point's steps in the period's own time, their formulas as the steps define them.
    const std::vector<StepDefinition> steps = ReorderStepDefinitions(problem, StepTime::Periods);
    const auto formula = [&](std::string_view symbol) { return Formula(DefinitionOf(steps, symbol)); };
    parts.conclusion.push_back(formula("t0") + " = " + n.Time(solution.cycle, solution.cycleDays, "сут") + "; " +
                               formula("n") + " = " + std::to_string(solution.ordersInTransit) + "; " + formula("Le") +
                               " = " + n.Time(solution.effectiveLead, solution.effectiveLeadDays, "сут") + "; " +
                               formula("R") + " = " + n(solution.reorderPoint) + " " + w.unit);
    parts.conclusion.emplace_back("(при L < t0 заказов в пути нет: n = 0 и R = D·L)");
    parts.unit = w.unit;
    parts.money = w.money;
    for (const TierColumn& column : TierColumns()) {
        std::string heading(column.heading);
        if (heading == "EOQ, л") heading = "EOQ, " + w.unit;
        if (heading == "Хранение h" && !parts.holdingUnit.empty()) heading += ", " + parts.holdingUnit;
        if (heading.ends_with(", $")) heading.replace(heading.size() - 1, 1, w.money);
        if (const std::size_t at = heading.find("в сутки"); at != std::string::npos)
            heading.replace(at, std::string_view("в сутки").size(), w.per);
        parts.headings.push_back(heading);
    }
    return parts;
}

std::vector<std::string> ScheduleWorkingLines(const ScheduleWorkingParts& parts) {
    std::vector<std::string> lines = {"ХОД РЕШЕНИЯ", parts.formulas};
    if (!parts.conversion.empty()) lines.push_back(parts.conversion);
    for (const TierRow& row : parts.rows) {
        std::string line = "ступень " + row.tier + ": " + row.range + ", c = " + row.price + " " + parts.money +
                           ", h = " + row.holding;
        if (!parts.holdingUnit.empty()) line += " " + parts.holdingUnit;
        if (!row.fixedCost.empty()) line += ", F = " + row.fixedCost + " " + parts.money;
        line +=
            "; EOQ = " + row.economicQuantity + " " + parts.unit + " — " + row.place + "; кандидат: " + row.candidates;
        lines.push_back(line);
    }
    lines.insert(lines.end(), parts.conclusion.begin(), parts.conclusion.end());
    return lines;
}

}  // namespace tarvel
