#include "model/schedule_problem.h"

#include <algorithm>
#include <cmath>

#include "model/error.h"
#include "model/utf8.h"

namespace tarvel {

using namespace ext;

namespace {

std::string TierName(std::size_t index) { return "ступень " + std::to_string(index + 1); }
std::string TierOf(std::size_t index) { return "ступени " + std::to_string(index + 1); }

// One tier's text, FROM:PRICE.
PriceTier ParseTier(const TierText& text, std::size_t index, const DecimalSeparator& separator) {
    if (!text.colon || text.price.find(':') != std::string_view::npos) {
        throw Error(TierName(index) + " " + Quoted(text.whole) + ": нужно ОТ:ЦЕНА, например 200:2" + separator.Text() +
                    "8");
    }
    // The answer shows its numbers as doubles: one beyond their range is refused here.
    const auto read = [&](const std::string& name, std::string_view part) {
        const Extended value = ReadNamedNumber(name, part, separator);
        try {
            static_cast<void>(ToDouble(value));
        } catch (const Error&) {
            throw Error(name + ": " + Quoted(part) + " - слишком большое число");
        }
        return value;
    };
    const Extended from = read("начало " + TierOf(index), text.from);
    return {ToDouble(from), read("цена " + TierOf(index), text.price)};
}

}  // namespace

std::string ScheduleText(const std::vector<TierTexts>& tiers) {
    std::string text;
    for (const auto& [from, price] : tiers) {
        if (!text.empty()) text += ' ';
        text += from;
        text += ':';
        text += price;
    }
    return text;
}

std::optional<std::string> TierCellFault(const std::vector<TierTexts>& tiers, const DecimalSeparator& separator) {
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        for (const auto& [name, text] : {std::pair{"начало ", &tiers[i].first}, std::pair{"цена ", &tiers[i].second}}) {
            if (!ScanNumber(*text, NumberSyntax::Field(separator)).value) {
                return NumberFaultMessage(name + TierOf(i), *text, separator);
            }
        }
    }
    return std::nullopt;
}

PriceSchedule ParseSchedule(std::string_view text, const DecimalSeparator& separator) {
    PriceSchedule schedule;
    schedule.tiers.reserve(
        std::min<std::size_t>(static_cast<std::size_t>(std::count(text.begin(), text.end(), ':')), kMaxTiers));
    ForEachTier(text, [&](const TierText& tier) {
        if (schedule.tiers.size() == kMaxTiers) throw Error("ступеней больше " + std::to_string(kMaxTiers));
        schedule.tiers.push_back(ParseTier(tier, schedule.tiers.size(), separator));
        return true;
    });
    return schedule;
}

namespace {

// What may follow a percent's number, the longer words first.
constexpr std::string_view kPercentWords[] = {"%", "процентов", "процента", "процент"};
// The spaces that may stand before it: a space, a no-break and a narrow no-break space.
constexpr std::string_view kSpaces[] = {" ", "\xC2\xA0", "\xE2\x80\xAF"};

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

int StartDaysPerPeriod(Period period) {
    switch (period) {
        case Period::Day:
            return 1;
        case Period::Week:
            return 7;
        case Period::Month:
            return 30;
        case Period::Quarter:
            return 90;
        case Period::Year:
            break;
    }
    return 365;
}

std::string_view PerPeriod(Period period) {
    switch (period) {
        case Period::Day:
            return "в сутки";
        case Period::Week:
            return "в неделю";
        case Period::Month:
            return "в месяц";
        case Period::Quarter:
            return "в квартал";
        case Period::Year:
            break;
    }
    return "в год";
}

int PeriodsPerYear(Period period) {
    constexpr int kPerYear[] = {365, 52, 12, 4, 1};  // in Period's order
    return kPerYear[static_cast<std::size_t>(period)];
}

Extended HoldingInPeriod(const Extended& value, Period from, Period to) {
    if (from == to) return value;
    return Div(Mul(value, Extended(PeriodsPerYear(from))), Extended(PeriodsPerYear(to)));
}

RateText SplitRate(std::string_view text) {
    for (const std::string_view word : kPercentWords) {
        if (!EndsWith(text, word)) continue;
        std::string_view number = text.substr(0, text.size() - word.size());
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            for (const std::string_view space : kSpaces) {
                if (EndsWith(number, space)) {
                    number.remove_suffix(space.size());
                    trimmed = true;
                }
            }
        }
        return {number, true};
    }
    return {text, false};
}

Extended ReadRate(std::string_view text, const DecimalSeparator& separator, const ProblemUnits& units) {
    const RateText rate = SplitRate(text);
    const Extended value = ReadNamedNumber("доля i цены за хранение", rate.number, separator);
    if (rate.percent) return Div(value, Extended(100));
    if (value >= 1) {
        throw Error("доля i = " + FormatNumber(value, separator) + " - это " +
                    FormatNumber(Mul(value, Extended(100)), separator) + " % цены " +
                    (units.unit.empty() ? std::string("литра") : "1 " + units.unit) + " " +
                    std::string(PerPeriod(units.HoldingPeriod())) + "; чтобы задать " + FormatNumber(value, separator) +
                    " %, напишите " + FormatNumber(value, separator) + "% или " +
                    FormatNumber(Div(value, Extended(100)), separator));
    }
    return value;
}

void CheckProblem(const ScheduleProblem& problem) {
    const bool day = problem.units.period == Period::Day;
    if (!(problem.demand > 0))
        throw Error(day ? "дневной спрос D должен быть больше нуля" : "спрос D должен быть больше нуля");
    if (!(problem.orderCost > 0)) throw Error("стоимость заказа K должна быть больше нуля");
    if (problem.leadTime < 0) throw Error("срок выполнения заказа L не может быть отрицательным");
    if (!(problem.holding.value > 0)) {
        throw Error(problem.holding.isRate
                        ? "доля i цены за хранение " + std::string(PerPeriod(problem.units.HoldingPeriod())) +
                              " должна быть больше нуля"
                        : "стоимость хранения h должна быть больше нуля");
    }
    const std::vector<PriceTier>& tiers = problem.schedule.tiers;
    if (tiers.empty()) throw Error("нет ни одной ступени цен");
    if (tiers.size() > kMaxTiers) throw Error("ступеней больше " + std::to_string(kMaxTiers));
    if (tiers.front().from < 0) throw Error("ступень 1 начинается с отрицательного размера заказа");
    for (std::size_t j = 0; j < tiers.size(); ++j) {
        if (!(tiers[j].price > 0)) throw Error(TierName(j) + ": цена должна быть больше нуля");
        if (j == 0) continue;
        if (!(tiers[j].from > tiers[j - 1].from)) {
            throw Error("границы ступеней должны возрастать: " + TierName(j) + " начинается не позже ступени " +
                        std::to_string(j));
        }
        if (tiers[j].price > tiers[j - 1].price) {
            throw Error("цена не может расти с размером заказа: " + TierName(j) + " дороже ступени " +
                        std::to_string(j));
        }
    }
}

ScheduleProblem ReadScheduleProblem(const ScheduleTexts& texts, const DecimalSeparator& separator) {
    const auto read = [&](const char* where, std::string_view name, const std::string& text) {
        return Located(where, [&] { return ReadNamedNumber(name, text, separator); });
    };
    ScheduleProblem problem;
    problem.demand = read("Label_D", texts.units.period == Period::Day ? "дневной спрос D" : "спрос D", texts.demand);
    problem.orderCost = read("Label_K", "стоимость заказа K", texts.orderCost);
    problem.leadTime = read("Label_L", "срок выполнения заказа L", texts.leadTime);
    problem.units = texts.units;
    problem.digits = texts.digits;
    problem.leadPeriods =
        texts.units.daysPerPeriod == 1 ? problem.leadTime : Div(problem.leadTime, Extended(texts.units.daysPerPeriod));
    problem.holding = {texts.holdingIsRate,
                       texts.holdingIsRate
                           ? Located("holding_rate", [&] { return ReadRate(texts.holding, separator, texts.units); })
                           : read("Label_h", "стоимость хранения h", texts.holding)};
    // h or i for its own period, converted into the problem's.
    if (texts.units.HoldingPeriod() != texts.units.period) {
        problem.holding.given = problem.holding.value;
        problem.holding.value = Located(texts.holdingIsRate ? "holding_rate" : "Label_h", [&] {
            return HoldingInPeriod(problem.holding.value, texts.units.HoldingPeriod(), texts.units.period);
        });
    }
    problem.discount = texts.discount;
    problem.schedule = Located("schedule", [&] { return ParseSchedule(texts.tiers, separator); });
    CheckProblem(problem);
    return problem;
}

}  // namespace tarvel
