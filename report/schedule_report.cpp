#include "report/schedule_report.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "report/russian.h"

namespace tarvel {

namespace {

// A schedule's list in the statement: every tier up to this many, else the
// first three and the last two.
constexpr std::size_t kListedTiers = 8;

class Writer {
public:
    explicit Writer(const DecimalSeparator& separator) : separator_(separator) {}

    std::string operator()(Extended value) const { return FormatNumber(value, separator_); }

    std::string Tier(const PriceTier& tier) const {
        const std::string nb(kNoBreak);
        return "от " + (*this)(tier.from) + nb + "л — " + (*this)(tier.price) + nb + "$";
    }

    std::string Range(const TierWorking& tier) const {
        if (!tier.to) return "от " + (*this)(tier.from) + " л";
        return "от " + (*this)(tier.from) + " до " + (*this)(*tier.to) + " л";
    }

    std::string Cost(const DailyCostParts& cost) const {
        return (*this)(cost.purchase) + " + " + (*this)(cost.ordering) + " + " + (*this)(cost.holding) + " = " +
               (*this)(cost.total) + " $ в сутки";
    }

    std::string Candidate(const tarvel::Candidate& candidate) const {
        std::string text = (*this)(candidate.quantity) + " л";
        if (candidate.minimumOrder) text += " (минимальный заказ)";
        return text + ": " + Cost(candidate.cost);
    }

private:
    const DecimalSeparator& separator_;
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

std::vector<std::string> ScheduleStatement(const ScheduleProblem& problem, const DecimalSeparator& separator) {
    const Writer n(separator);
    std::vector<std::string> lines;
    // A symbol, its number and its unit never part at a line's end.
    const std::string nb(kNoBreak);
    const auto is = [&](std::string_view symbol, Extended value, std::string_view unit) {
        return std::string(symbol) + nb + "=" + nb + n(value) + nb + std::string(unit);
    };
    lines.push_back("Дневной спрос " + is("D", problem.demand, "л") + ", стоимость заказа " +
                    is("K", problem.orderCost, "$") + ", срок выполнения заказа " + is("L", problem.leadTime, "сут."));
    lines.push_back(problem.holding.isRate
                        ? "Хранение 1" + nb + "л в сутки — доля i" + nb + "=" + nb + n(problem.holding.value) +
                              " от цены литра."
                        : "Хранение 1" + nb + "л в сутки — " + is("h", problem.holding.value, "$") + ".");
    lines.push_back(problem.discount == DiscountKind::AllUnits
                        ? "Скидка на весь заказ: цена ступени действует на все литры заказа."
                        : "Скидка на литры сверх порога: цена ступени действует только на литры сверх её начала.");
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
    lines.push_back("Цены за литр" + count + ": " + Joined(listed, ", ") + ".");
    if (tiers.front().from > 0)
        lines.push_back("Минимальный заказ — " + n(tiers.front().from) + std::string(kNoBreak) + "л.");
    lines.emplace_back("Требуется определить оптимальную стратегию управления запасами.");
    return lines;
}

Answer AnswerOf(const ScheduleProblem& problem, const ScheduleSolution& solution, const DecimalSeparator& separator) {
    const Writer n(separator);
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
    answer.lines = {
        "Необходимо заказывать " + answer.orderQuantity->text + " л. масла по цене " + answer.price->text +
            " $ за литр (ступень " + answer.tier->text + " из " + std::to_string(problem.schedule.tiers.size()) + "),",
        "затраты в сутки составят " + answer.dailyCost->text + " $;",
        "заказ делается, когда уровень запаса понижается до " + answer.reorderPoint->text + " л;",
        "заказы следуют друг за другом через " + answer.cycle->text + " суток.",
    };
    return answer;
}

std::vector<TierRow> TierRows(const ScheduleProblem& problem, const ScheduleSolution& solution,
                              const DecimalSeparator& separator) {
    const Writer n(separator);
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

}  // namespace

namespace {

constexpr TierColumn kTierColumns[] = {
    {"Ступень", &TierRow::tier},    {"Размер заказа", &TierRow::range},
    {"Цена c, $", &TierRow::price}, {"Хранение h", &TierRow::holding},
    {"F, $", &TierRow::fixedCost},  {"EOQ, л", &TierRow::economicQuantity},
    {"EOQ лежит", &TierRow::place}, {"Кандидаты: затраты в сутки (покупка + заказы + хранение)", &TierRow::candidates},
};

}  // namespace

std::span<const TierColumn> TierColumns() { return kTierColumns; }

ScheduleWorkingParts ScheduleWorkingOf(const ScheduleProblem& problem, const ScheduleSolution& solution,
                                       const DecimalSeparator& separator) {
    const Writer n(separator);
    ScheduleWorkingParts parts;
    parts.formulas = Formulas(problem);
    parts.rows = TierRows(problem, solution, separator);
    const Candidate& chosen = solution.Chosen();
    std::string choice = "выбор: наименьшие затраты в сутки " + n(chosen.cost.total) + " $ — заказ " +
                         n(chosen.quantity) + " л по цене " + n(problem.schedule.tiers[chosen.tier].price) +
                         " $ (ступень " + std::to_string(chosen.tier + 1) + ")";
    if (solution.tieDecided) choice += "; у другого кандидата затраты те же, взят меньший заказ";
    if (solution.clamped) choice += "; ни одно EOQ не легло в свою ступень (округление у границы), взяты ближайшие";
    parts.conclusion.push_back(choice);
    parts.conclusion.push_back(
        "t0 = y/D = " + n(solution.cycle) + " сут; n = ⌊L/t0⌋ = " + std::to_string(solution.ordersInTransit) +
        "; Le = L − n·t0 = " + n(solution.effectiveLead) + " сут; R = Le·D = " + n(solution.reorderPoint) + " л");
    parts.conclusion.emplace_back("(окно программы считает R = D·L: при L < t0 это то же самое)");
    return parts;
}

std::vector<std::string> ScheduleWorkingLines(const ScheduleWorkingParts& parts) {
    std::vector<std::string> lines = {"ХОД РЕШЕНИЯ", parts.formulas};
    for (const TierRow& row : parts.rows) {
        std::string line = "ступень " + row.tier + ": " + row.range + ", c = " + row.price + " $, h = " + row.holding;
        if (!row.fixedCost.empty()) line += ", F = " + row.fixedCost + " $";
        line += "; EOQ = " + row.economicQuantity + " л — " + row.place + "; кандидат: " + row.candidates;
        lines.push_back(line);
    }
    lines.insert(lines.end(), parts.conclusion.begin(), parts.conclusion.end());
    return lines;
}

}  // namespace tarvel
