#include "model/schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/cost.h"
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

// The largest integer not above x.
std::int64_t Floor(Extended x) {
    const std::int64_t nearest = RoundToInt64(x);
    return Extended(nearest) > x ? nearest - 1 : nearest;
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

// c_j*D + (K + F_j)*D/y + held/2, by the one-break model's formula; held
// is y*h_j, or i*(F_j + c_j*y) where an incremental tier's litres are
// valued with their fixed part.
DailyCostParts DailyCostAt(const ScheduleProblem& problem, const TierWorking& tier, double y) {
    const auto orderCost = [&] { return Add(problem.orderCost, tier.fixedCost); };
    const auto held = [&] {
        if (problem.discount == DiscountKind::Incremental && problem.holding.isRate) {
            return Mul(problem.holding.value, Add(tier.fixedCost, Mul(tier.price, y)));
        }
        return Mul(y, tier.holding);
    };
    return Rounded(DailyCostOf(Value(tier.price), Value(problem.demand), orderCost, Value(y), held));
}

namespace {

class Solver {
public:
    Solver(const ScheduleProblem& problem, Working working)
        : p_(problem),
          incremental_(problem.discount == DiscountKind::Incremental),
          answerOnly_(working == Working::AnswerOnly) {
        // The least the daily cost of any order y >= b can be: the last
        // (lowest) price, no ordering cost, and at least the last tier's
        // holding cost on b litres.
        const PriceTier& last = problem.schedule.tiers.back();
        cheapestPurchase_ = ToDouble(Mul(problem.demand, last.price));
        leastHolding_ =
            ToDouble(problem.holding.isRate ? Mul(problem.holding.value, last.price) : problem.holding.value);
    }

    ScheduleSolution Solve() {
        const std::vector<PriceTier>& tiers = p_.schedule.tiers;
        s_.tiers.reserve(tiers.size());
        s_.candidates.reserve(tiers.size() + 1);
        Extended fixed = 0;
        for (std::size_t j = 0; j < tiers.size(); ++j) {
            // F_{j+1} = F_j + (c_j - c_{j+1}) * b_{j+1}: the sum of the
            // formula's terms regrouped, each term at least 0.
            if (incremental_ && j > 0) fixed = Add(fixed, Mul(Sub(tiers[j - 1].price, tiers[j].price), tiers[j].from));
            if (answerOnly_ && PassOver(tiers[j].from)) break;
            AddTier(j, fixed);
        }
        if (s_.candidates.empty()) {
            if (answerOnly_) return Solver(p_, Working::Full).Solve();
            ClampEachTier();
        }
        Choose();
        ReorderPoint();
        return std::move(s_);
    }

private:
    void AddTier(std::size_t j, const Extended& fixed) {
        const std::vector<PriceTier>& tiers = p_.schedule.tiers;
        TierWorking t;
        t.from = tiers[j].from;
        if (j + 1 < tiers.size()) t.to = tiers[j + 1].from;
        t.price = tiers[j].price;
        t.fixedCost = fixed;
        t.holding = p_.holding.isRate ? Mul(p_.holding.value, t.price) : p_.holding.value;
        PlaceEconomicQuantity(t);
        s_.tiers.push_back(t);

        if (incremental_ && j == 0 && t.from > 0 && t.economicQuantity != t.from) AddCandidate(j, t.from, true);
        if (t.place == Place::Inside) {
            AddCandidate(j, t.economicQuantity, false, roots_.back());
        } else if (t.place == Place::Below && !incremental_) {
            AddCandidate(j, t.from);
        }
    }

    // Whether no order in the tier can cost as little as the best candidate
    // found: its bound, c_last*D + h_last*b_j/2, above that cost by far
    // more than rounding. The bound grows with b_j: every later tier can be
    // passed over too.
    bool PassOver(double from) const {
        return !s_.candidates.empty() && cheapestPurchase_ + leastHolding_ * from / 2 > leastCost_ * (1 + 1e-12);
    }

    // EOQ_j and where it lies. In AnswerOnly, where 2(K + F_j)D/h_j lies
    // clearly outside [b_j^2, b_(j+1)^2) its square root is not needed.
    void PlaceEconomicQuantity(TierWorking& t) {
        roots_.emplace_back(std::numeric_limits<double>::quiet_NaN());
        if (answerOnly_ && (incremental_ || p_.holding.isRate)) {
            const double x = ToDouble(EconomicSquare(t));
            if (x < t.from * t.from * (1 - 1e-12)) {
                t.place = Place::Below;
                t.economicQuantity = std::numeric_limits<double>::quiet_NaN();
                return;
            }
            if (t.to && x > *t.to * *t.to * (1 + 1e-12)) {
                t.place = Place::Above;
                t.economicQuantity = std::numeric_limits<double>::quiet_NaN();
                return;
            }
        }
        roots_.back() = EconomicRoot(t);
        t.economicQuantity = ToDouble(roots_.back());
        if (t.economicQuantity < t.from) {
            t.place = Place::Below;
        } else if (t.to && t.economicQuantity >= *t.to) {
            t.place = Place::Above;
        }
    }

    // 2(K + F_j)D/h_j, in the order of the one-break model's ym: 2K, times
    // D, over h.
    Extended EconomicSquare(const TierWorking& t) const {
        const auto orderCost = [&] { return Add(p_.orderCost, t.fixedCost); };
        return tarvel::EconomicSquare(orderCost, Value(p_.demand), Value(t.holding));
    }

    // EOQ_j = sqrt(2(K + F_j)D/h_j) before its rounding to double, in the
    // order of the one-break model's ym: 2K, times D, over h. The same for
    // every tier where neither F_j nor h_j changes from one to the next
    // (all-units with a constant h): once.
    Extended EconomicRoot(const TierWorking& t) {
        const bool same = !incremental_ && !p_.holding.isRate;
        if (same && commonRoot_) return *commonRoot_;
        const Extended root = Sqrt(EconomicSquare(t));
        if (same) commonRoot_ = root;
        return root;
    }

    // A candidate of y litres; `exact` is y before its rounding, where y is a root.
    void AddCandidate(std::size_t tier, double y, bool minimumOrder = false, std::optional<Extended> exact = {}) {
        s_.candidates.push_back(
            {tier, y, exact.value_or(Extended(y)), minimumOrder, DailyCostAt(p_, s_.tiers[tier], y)});
        leastCost_ = std::min(leastCost_, s_.candidates.back().cost.total);
    }

    // Where rounding left no economic quantity inside its tier (possible
    // only at a break): each tier's, kept within the tier.
    void ClampEachTier() {
        s_.clamped = true;
        for (std::size_t j = 0; j < s_.tiers.size(); ++j) {
            const TierWorking& t = s_.tiers[j];
            double y = std::max(t.economicQuantity, t.from);
            if (t.to && y >= *t.to) y = std::nextafter(*t.to, 0.0);
            if (y > 0) AddCandidate(j, y, false, y == t.economicQuantity ? std::optional(roots_[j]) : std::nullopt);
        }
        if (s_.candidates.empty()) throw Error(kInvalidOperation);
    }

    // The least daily cost; of equal ones, the smaller order.
    void Choose() {
        for (std::size_t i = 1; i < s_.candidates.size(); ++i) {
            const Candidate& best = s_.candidates[s_.chosen];
            const Candidate& c = s_.candidates[i];
            if (c.cost.total < best.cost.total || (c.cost.total == best.cost.total && c.quantity < best.quantity)) {
                s_.chosen = i;
            }
        }
        const Candidate& best = s_.Chosen();
        for (const Candidate& c : s_.candidates) {
            if (&c != &best && c.cost.total == best.cost.total) s_.tieDecided = true;
        }
    }

    void ReorderPoint() {
        const ReorderWorking r = ReorderPointOf(p_, s_.Chosen().exactQuantity);
        s_.cycle = r.cycle;
        s_.cycleDays = r.cycleDays;
        s_.ordersInTransit = r.ordersInTransit;
        s_.effectiveLead = r.effectiveLead;
        s_.effectiveLeadDays = r.effectiveLeadDays;
        s_.reorderPoint = r.reorderPoint;
    }

    const ScheduleProblem& p_;
    const bool incremental_;
    const bool answerOnly_;
    double cheapestPurchase_ = 0, leastHolding_ = 0;
    double leastCost_ = std::numeric_limits<double>::infinity();
    ScheduleSolution s_;
    std::vector<Extended> roots_;  // each tier's EOQ_j before rounding (NaN where not computed)
    std::optional<Extended> commonRoot_;
};

}  // namespace

ReorderWorking ReorderPointOf(const ScheduleProblem& problem, const Extended& quantity,
                              std::optional<Extended> cycleGiven, std::optional<std::int64_t> ordersGiven,
                              std::optional<Extended> effectiveGiven) {
    ReorderWorking r;
    const Extended cycle = cycleGiven ? *cycleGiven : Div(quantity, problem.demand);
    r.cycle = ToDouble(cycle);
    r.ordersInTransit = ordersGiven ? *ordersGiven : Floor(Div(problem.leadPeriods, cycle));
    Extended effective = Sub(problem.leadPeriods, Mul(r.ordersInTransit, cycle));
    // L/t0 rounded up to a whole number where it lies just below it: one
    // order fewer is in transit.
    if (!ordersGiven && effective < 0 && r.ordersInTransit > 0) {
        --r.ordersInTransit;
        effective = Sub(problem.leadPeriods, Mul(r.ordersInTransit, cycle));
    }
    if (effectiveGiven) effective = *effectiveGiven;
    r.effectiveLead = ToDouble(effective);
    r.reorderPoint = ToDouble(Mul(effective, problem.demand));
    const Extended days(problem.units.daysPerPeriod);
    r.cycleDays = problem.units.daysPerPeriod == 1 ? r.cycle : ToDouble(Mul(cycle, days));
    r.effectiveLeadDays = problem.units.daysPerPeriod == 1 ? r.effectiveLead : ToDouble(Mul(effective, days));
    return r;
}

ScheduleSolution SolveSchedule(const ScheduleProblem& problem, Working working) {
    return Solver(problem, working).Solve();
}

}  // namespace tarvel
