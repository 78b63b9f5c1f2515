#include "model/steps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "model/cost.h"
#include "model/error.h"
#include "model/extended.h"
#include "model/price_break.h"

namespace tarvel {

std::optional<double> ValueOf(const StepValues& values, std::string_view symbol) {
    const auto found = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == symbol; });
    if (found == values.end()) return std::nullopt;
    return found->second;
}

const std::vector<StepDefinition>& WindowStepDefinitions() {
    static const std::vector<StepDefinition> definitions = {
        {"D", "дневной спрос", "n·v (автомобилей в день · литров на каждый)", {}, StepRule::Hundredths, "л в сутки"},
        {"ym", "экономичный размер заказа", "√(2·K·D/h)", {"D"}, StepRule::Hundredths, "л"},
        {"TCU1",
         "затраты в сутки при ym по цене c1",
         "c1·D + K·D/ym + h·ym/2",
         {"D", "ym"},
         StepRule::Hundredths,
         "$ в сутки"},
        {"Q",
         "граница 2 и 3 зон",
         "больший корень уравнения c2·D + K·D/Q + h·Q/2 = TCU1",
         {"D", "ym", "TCU1"},
         StepRule::Hundredths,
         "л"},
        {"zone", "зона порога q", "1, если q < ym; 2, если ym ≤ q < Q; иначе 3", {"ym", "Q"}, StepRule::Whole, ""},
        {"y", "размер заказа", "q в 2 зоне, иначе ym", {"ym", "zone"}, StepRule::Hundredths, "л"},
        {"R", "точка заказа", "D·L", {"D"}, StepRule::Hundredths, "л"},
        {"t", "интервал между заказами", "round((y − R)/D)", {"D", "y", "R"}, StepRule::Whole, "сут."},
    };
    return definitions;
}

const StepDefinition& DefinitionOf(const std::vector<StepDefinition>& definitions, std::string_view symbol) {
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&](const StepDefinition& definition) { return definition.symbol == symbol; });
    if (found == definitions.end()) throw std::logic_error("no step " + std::string(symbol));
    return *found;
}

std::string Formula(const StepDefinition& definition) { return definition.symbol + " = " + definition.expression; }

namespace {

AssumedSteps Assumed(const StepValues& values) {
    AssumedSteps assumed;
    assumed.d = ValueOf(values, "D");
    assumed.ym = ValueOf(values, "ym");
    assumed.tcu1 = ValueOf(values, "TCU1");
    assumed.limit = ValueOf(values, "Q");
    if (const std::optional<double> zone = ValueOf(values, "zone"); zone && (*zone == 1 || *zone == 2 || *zone == 3)) {
        assumed.zone = static_cast<Zone>(static_cast<int>(*zone));
    }
    assumed.y = ValueOf(values, "y");
    assumed.r = ValueOf(values, "R");
    return assumed;
}

}  // namespace

std::vector<Step> WindowSteps(const InputSet& inputs, const DecimalSeparator& separator, const StepValues& assumed) {
    return WindowSteps(ReadFields(inputs, separator), assumed);
}

namespace {

// The window's step `index` (WindowStepDefinitions' order) in a world.
double WindowStepValue(const PriceBreakModel& model, std::size_t index) {
    switch (index) {
        case 0:
            return ext::ToDouble(model.Read(Field::Label_D));
        case 1:
            return model.EconomicQuantity();
        case 2:
            return model.CostAtEconomicQuantity();
        case 3:
            return model.ZoneLimit();
        case 4:
            return static_cast<double>(static_cast<int>(model.ThresholdZone()));
        case 5:
            return model.OrderQuantity();
        case 6:
            return model.ReorderPoint();
        default:
            return model.OrderInterval();
    }
}

// The assumed values without the step `index`'s own.
AssumedSteps Without(AssumedSteps assumed, std::size_t index) {
    std::optional<double>* own[] = {&assumed.d, &assumed.ym, &assumed.tcu1, &assumed.limit,
                                    nullptr,    &assumed.y,  &assumed.r,    nullptr};
    if (index == 4) assumed.zone.reset();
    if (index < std::size(own) && own[index]) own[index]->reset();
    return assumed;
}

}  // namespace

namespace {

// Each of the window's steps computed on the assumed values of the others,
// in order: `take(index, value, error)`.
template <typename Take>
void EachWindowStep(const ReadFields& fields, const StepValues& assumed, const PriceBreakModel* known, Take take) {
    const AssumedSteps all = Assumed(assumed);
    // Each world takes from the one before what the values it assumes leave as it is.
    std::optional<PriceBreakModel> model;
    if (known) model = *known;
    for (std::size_t index = 0; index < WindowStepDefinitions().size(); ++index) {
        const AssumedSteps world = Without(all, index);
        model = model ? PriceBreakModel(fields, world, *model) : PriceBreakModel(fields, world);
        std::optional<double> value;
        std::optional<std::string> error = DisplayedError([&] { value = WindowStepValue(*model, index); });
        take(index, value, std::move(error));
    }
}

}  // namespace

std::vector<Step> WindowSteps(const ReadFields& fields, const StepValues& assumed, const PriceBreakModel* known) {
    const std::vector<StepDefinition>& definitions = WindowStepDefinitions();
    std::vector<Step> steps;
    steps.reserve(definitions.size());
    EachWindowStep(fields, assumed, known,
                   [&](std::size_t index, std::optional<double> value, std::optional<std::string> error) {
                       steps.push_back({definitions[index], value, std::move(error)});
                   });
    return steps;
}

std::vector<std::optional<double>> WindowStepValues(const ReadFields& fields, const StepValues& assumed) {
    std::vector<std::optional<double>> values;
    values.reserve(WindowStepDefinitions().size());
    EachWindowStep(
        fields, assumed, nullptr,
        [&](std::size_t, std::optional<double> value, const std::optional<std::string>&) { values.push_back(value); });
    return values;
}

StepValues WindowData(const InputSet& inputs, const DecimalSeparator& separator) {
    return WindowData(ReadFields(inputs, separator));
}

StepValues WindowData(const ReadFields& fields) {
    constexpr std::pair<const char*, Field> kData[] = {
        {"n", Field::LabeledEdit2}, {"v", Field::LabeledEdit1}, {"K", Field::Label_K},   {"h", Field::Label_h},
        {"L", Field::Label_L},      {"q", Field::Label_q},      {"c1", Field::Label_c1}, {"c2", Field::Label_c2}};
    StepValues data;
    data.reserve(std::size(kData));
    for (const auto& named : kData) {
        DisplayedError([&] { data.emplace_back(named.first, ext::ToDouble(fields.Value(named.second))); });
    }
    return data;
}

std::string FilledExpression(const StepDefinition& definition, const StepValues& values,
                             const DecimalSeparator& separator, std::vector<std::string>* unfilled) {
    const std::string& expression = definition.expression;
    std::string filled;
    for (std::size_t at = 0; at < expression.size();) {
        if (!IsSymbolCharacter(expression[at])) {
            filled += expression[at++];
            continue;
        }
        std::size_t end = at;
        while (end < expression.size() && IsSymbolCharacter(expression[end])) ++end;
        std::string word = expression.substr(at, end - at);
        // A chosen tier's datum or step ("cj", "qj"): the tier j's own, where j is known.
        const std::optional<double> j = ValueOf(values, "j");
        if (word.size() > 1 && word.back() == 'j' && j && *j >= 1 && *j == std::floor(*j) && *j < 1e6)
            word = word.substr(0, word.size() - 1) + std::to_string(static_cast<int>(*j));
        const std::optional<double> value = word == definition.symbol ? std::nullopt : ValueOf(values, word);
        filled += value ? ShortNumber(*value, separator) : word;
        if (!value && unfilled) unfilled->push_back(word);
        at = end;
    }
    return filled;
}

}  // namespace tarvel

namespace tarvel {

namespace {

std::string Indexed(std::string_view symbol, std::size_t j) { return std::string(symbol) + std::to_string(j + 1); }

}  // namespace

std::vector<StepDefinition> ScheduleStepDefinitions(const ScheduleProblem& problem, StepTime time) {
    const std::string unit = problem.units.UnitWord();
    const bool incremental = problem.discount == DiscountKind::Incremental;
    const std::size_t n = problem.schedule.tiers.size();
    std::vector<StepDefinition> definitions;
    const bool rate = problem.holding.isRate;
    for (std::size_t j = 0; j < n; ++j) {
        const std::string eoq = Indexed("EOQ", j), b = Indexed("b", j), next = Indexed("b", j + 1);
        // With a holding rate, the tier's holding is a step of its own: h = i·c.
        if (rate) {
            definitions.push_back({Indexed("h", j),
                                   "хранение 1 " + unit + " на ступени " + std::to_string(j + 1),
                                   "i·" + Indexed("c", j),
                                   {},
                                   StepRule::Hundredths,
                                   problem.units.Money()});
        }
        definitions.push_back({eoq, "EOQ ступени " + std::to_string(j + 1),
                               incremental ? "√(2·(K + " + Indexed("F", j) + ")·D/" + Indexed("h", j) + ")"
                                           : "√(2·K·D/" + Indexed("h", j) + ")",
                               rate ? std::vector<std::string>{Indexed("h", j)} : std::vector<std::string>{},
                               StepRule::Hundredths, unit});
        std::string candidate = eoq + ", если " + b + " ≤ " + eoq + (j + 1 < n ? " < " + next : "");
        if (!incremental) candidate += "; " + b + ", если " + eoq + " < " + b;
        definitions.push_back({Indexed("q", j),
                               "кандидат ступени " + std::to_string(j + 1),
                               candidate,
                               {eoq},
                               StepRule::Hundredths,
                               unit});
        definitions.push_back({Indexed("cost", j),
                               "затраты при " + Indexed("q", j),
                               Indexed("c", j) + "·D + (K + " + Indexed("F", j) + ")·D/" + Indexed("q", j) + " + " +
                                   Indexed("h", j) + "·" + Indexed("q", j) + "/2",
                               {Indexed("q", j)},
                               StepRule::Hundredths,
                               problem.units.Money()});
    }
    std::vector<std::string> costs;
    std::string least;
    for (std::size_t j = 0; j < n; ++j) {
        costs.push_back(Indexed("cost", j));
        least += (j == 0 ? "" : "; ") + costs.back();
    }
    definitions.push_back(
        {"j", "ступень с наименьшими затратами", "номер наименьшего из затрат " + least, costs, StepRule::Whole, ""});
    std::vector<std::string> candidates{"j"};
    for (std::size_t j = 0; j < n; ++j) candidates.push_back(Indexed("q", j));
    definitions.push_back(
        {"y", "размер заказа: кандидат qj выбранной ступени j", "qj", candidates, StepRule::Hundredths, unit});
    // The tier's own price, as the answer's tier and the grading give it;
    // incremental, not the average price an order's unit costs.
    definitions.push_back(
        {"c",
         incremental ? "цена выбранной ступени сверх её начала (не средняя цена заказа)" : "цена выбранной ступени",
         "cj",
         {"j"},
         StepRule::Hundredths,
         problem.units.Money()});
    for (StepDefinition& definition : ReorderStepDefinitions(problem, time))
        definitions.push_back(std::move(definition));
    return definitions;
}

std::vector<StepDefinition> ReorderStepDefinitions(const ScheduleProblem& problem, StepTime time) {
    const std::string unit = problem.units.UnitWord();
    std::vector<StepDefinition> definitions;
    // In a period longer than a day, t0 and Le in working days, as the cards ask t0 (N of them a period).
    const bool inDays = time == StepTime::WorkingDays && problem.units.daysPerPeriod > 1;
    // Its unit says in what: "раб. дн." or "сут.".
    definitions.push_back({"t0",
                           "время между заказами",
                           inDays ? "y/D·N" : "y/D",
                           {"y"},
                           StepRule::Hundredths,
                           inDays ? "раб. дн." : "сут."});
    definitions.push_back({"n", "заказов в пути", "⌊L/t0⌋", {"t0"}, StepRule::Whole, ""});
    definitions.push_back({"Le",
                           "остаток срока выполнения заказа",
                           "L − n·t0",
                           {"t0", "n"},
                           StepRule::Hundredths,
                           inDays ? "раб. дн." : "сут."});
    definitions.push_back({"R", "точка заказа", inDays ? "Le·D/N" : "Le·D", {"Le"}, StepRule::Hundredths, unit});
    return definitions;
}

namespace {

// A tier's candidate for an EOQ: the EOQ inside the tier, the tier's start
// below it (the discount on the whole order), else none.
std::optional<double> CandidateOf(const TierWorking& tier, double eoq, bool incremental) {
    if (!(eoq >= 0)) return std::nullopt;
    if (eoq >= tier.from && (!tier.to || eoq < *tier.to)) return eoq;
    if (eoq < tier.from && !incremental) return tier.from;
    return std::nullopt;
}

// A student's numbers for the schedule's steps, each found once: a tier's
// by its tier, the others by their symbols.
struct ScheduleAssumed {
    struct Tier {
        std::optional<double> holding, eoq, candidate, cost;
    };
    std::vector<Tier> tiers;
    std::optional<double> j, y, cycle, orders, effective;

    ScheduleAssumed(const StepValues& values, const std::vector<SolvedSchedule::TierSymbols>& symbols) {
        for (const SolvedSchedule::TierSymbols& tier : symbols) {
            tiers.push_back({ValueOf(values, tier.holding), ValueOf(values, tier.eoq), ValueOf(values, tier.candidate),
                             ValueOf(values, tier.cost)});
        }
        j = ValueOf(values, "j");
        y = ValueOf(values, "y");
        cycle = ValueOf(values, "t0");
        orders = ValueOf(values, "n");
        effective = ValueOf(values, "Le");
    }

    // Where the value for the step `symbol` is kept (none: not a step
    // whose number a world takes), and the tier it is a step of, if any.
    struct Own {
        std::optional<double>* value = nullptr;
        std::optional<std::size_t> tier;
    };
    Own Find(const std::string& symbol, const std::vector<SolvedSchedule::TierSymbols>& symbols) {
        using TierSymbol = std::string SolvedSchedule::TierSymbols::*;
        using TierValue = std::optional<double> Tier::*;
        static constexpr std::pair<TierSymbol, TierValue> kTierSteps[] = {
            {&SolvedSchedule::TierSymbols::holding, &Tier::holding},
            {&SolvedSchedule::TierSymbols::eoq, &Tier::eoq},
            {&SolvedSchedule::TierSymbols::candidate, &Tier::candidate},
            {&SolvedSchedule::TierSymbols::cost, &Tier::cost}};
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            for (const auto& [name, value] : kTierSteps) {
                if (symbols[k].*name == symbol) return {&(tiers[k].*value), k};
            }
        }
        using Value = std::optional<double> ScheduleAssumed::*;
        static constexpr std::pair<std::string_view, Value> kSteps[] = {{"j", &ScheduleAssumed::j},
                                                                        {"y", &ScheduleAssumed::y},
                                                                        {"t0", &ScheduleAssumed::cycle},
                                                                        {"n", &ScheduleAssumed::orders},
                                                                        {"Le", &ScheduleAssumed::effective}};
        for (const auto& [name, value] : kSteps) {
            if (name == symbol) return {&(this->*value), std::nullopt};
        }
        return {};
    }
};

// A tier's candidate and cost as computed, where they were.
struct TierValues {
    std::optional<std::optional<double>> candidate, cost;
};

// The values of a schedule's steps in a world where `assumed` gives some.
// A tier's candidate and cost are taken from `known` (the same tier's in a
// world that assumes the same of it) where they were computed there.
class ScheduleWorld {
public:
    ScheduleWorld(const ScheduleProblem& problem, const ScheduleSolution& solution, const ScheduleAssumed& assumed,
                  const std::vector<TierValues>* known = nullptr, std::optional<std::size_t> changed = std::nullopt)
        : problem_(problem), solution_(solution), assumed_(assumed), known_(known), changed_(changed) {}

    // h_j: the student's where they gave it (a holding rate's step).
    std::optional<double> Holding(std::size_t j) const {
        if (const auto given = assumed_.tiers[j].holding) return given;
        return ext::ToDouble(solution_.tiers[j].holding);
    }
    std::optional<double> Eoq(std::size_t j) const {
        if (const auto given = assumed_.tiers[j].eoq) return given;
        const TierWorking& tier = solution_.tiers[j];
        if (const auto holding = assumed_.tiers[j].holding) {
            if (!(*holding > 0)) return std::nullopt;
            const auto orderCost = [&] { return ext::Add(problem_.orderCost, tier.fixedCost); };
            return ext::ToDouble(
                ext::Sqrt(EconomicSquare(orderCost, Value(problem_.demand), Value(Extended(*holding)))));
        }
        return tier.economicQuantity;
    }
    std::optional<double> Candidate(std::size_t j) const {
        if (const TierValues* known = Known(j); known && known->candidate) return *known->candidate;
        if (const auto given = assumed_.tiers[j].candidate) return given;
        const std::optional<double> eoq = Eoq(j);
        if (!eoq) return std::nullopt;
        return CandidateOf(solution_.tiers[j], *eoq, problem_.discount == DiscountKind::Incremental);
    }
    std::optional<double> Cost(std::size_t j) const {
        if (const TierValues* known = Known(j); known && known->cost) return *known->cost;
        if (const auto given = assumed_.tiers[j].cost) return given;
        const std::optional<double> q = Candidate(j);
        if (!q || *q <= 0) return std::nullopt;
        TierWorking tier = solution_.tiers[j];
        if (const auto holding = assumed_.tiers[j].holding) tier.holding = Extended(*holding);
        return DailyCostAt(problem_, tier, *q).total;
    }
    std::optional<std::size_t> Tier() const {
        if (const auto given = assumed_.j) {
            const auto j = static_cast<std::size_t>(*given);
            if (*given >= 1 && static_cast<double>(j) == *given && j <= solution_.tiers.size()) return j - 1;
            return std::nullopt;
        }
        std::optional<std::size_t> best;
        std::optional<double> least;
        for (std::size_t j = 0; j < solution_.tiers.size(); ++j) {
            const std::optional<double> cost = Cost(j);
            if (!cost) continue;
            if (!best || *cost < *least || (*cost == *least && *Candidate(j) < *Candidate(*best))) {
                best = j;
                least = cost;
            }
        }
        return best;
    }
    std::optional<double> Quantity() const {
        if (const auto given = assumed_.y) return given;
        const std::optional<std::size_t> j = Tier();
        if (!j) return std::nullopt;
        return Candidate(*j);
    }
    // y before its rounding where it is the solution's own candidate.
    std::optional<Extended> ExactQuantity() const {
        const std::optional<double> y = Quantity();
        if (!y) return std::nullopt;
        for (const tarvel::Candidate& c : solution_.candidates) {
            if (c.quantity == *y) return c.exactQuantity;
        }
        return Extended(*y);
    }
    // t0, n, Le and R; a student's t0 and Le in working days where the
    // period is longer than a day (as Days() gives them back).
    std::optional<ReorderWorking> Reorder() const {
        const std::optional<Extended> y = ExactQuantity();
        const std::optional<double> cycle = assumed_.cycle, orders = assumed_.orders, effective = assumed_.effective;
        if (!y && !cycle) return std::nullopt;
        const auto inPeriods = [&](std::optional<double> days) -> std::optional<Extended> {
            if (!days) return std::nullopt;
            return ext::Div(Extended(*days), Extended(problem_.units.daysPerPeriod));
        };
        return ReorderPointOf(problem_, y.value_or(Extended(0)), inPeriods(cycle),
                              orders ? std::optional(static_cast<std::int64_t>(*orders)) : std::nullopt,
                              inPeriods(effective));
    }

private:
    const TierValues* Known(std::size_t j) const {
        if (!known_ || changed_ == j) return nullptr;
        return &(*known_)[j];
    }

    const ScheduleProblem& problem_;
    const ScheduleSolution& solution_;
    const ScheduleAssumed& assumed_;
    const std::vector<TierValues>* known_;
    std::optional<std::size_t> changed_;  // the tier whose values are not the known ones
};

}  // namespace

namespace {

// The tier a tier step's symbol names ("EOQ3": the third, from 0).
std::size_t TierOfSymbol(const std::string& symbol, std::string_view letters) {
    std::size_t number = 0;
    for (const char digit : symbol.substr(letters.size())) number = number * 10 + static_cast<std::size_t>(digit - '0');
    return number - 1;
}

bool IsTierStep(const std::string& symbol, std::string_view letters) {
    return symbol.size() > letters.size() && symbol.rfind(letters, 0) == 0 && symbol[letters.size()] >= '0' &&
           symbol[letters.size()] <= '9';
}

// A step's value in a world.
std::optional<double> ScheduleValue(const std::string& s, const ScheduleWorld& world,
                                    const ScheduleSolution& solution) {
    if (IsTierStep(s, "h")) return world.Holding(TierOfSymbol(s, "h"));
    if (IsTierStep(s, "EOQ")) return world.Eoq(TierOfSymbol(s, "EOQ"));
    if (IsTierStep(s, "cost")) return world.Cost(TierOfSymbol(s, "cost"));
    if (IsTierStep(s, "q")) return world.Candidate(TierOfSymbol(s, "q"));
    if (s == "y") return world.Quantity();
    if (s == "j" || s == "c") {
        const std::optional<std::size_t> j = world.Tier();
        if (!j) return std::nullopt;
        return s == "j" ? static_cast<double>(*j + 1) : ext::ToDouble(solution.tiers[*j].price);
    }
    const std::optional<ReorderWorking> reorder = world.Reorder();
    if (!reorder) return std::nullopt;
    if (s == "t0") return reorder->cycleDays;
    if (s == "n") return static_cast<double>(reorder->ordersInTransit);
    if (s == "Le") return reorder->effectiveLeadDays;
    return reorder->reorderPoint;
}

}  // namespace

SolvedSchedule::SolvedSchedule(ScheduleProblem problem) : problem_(std::move(problem)) {
    unsolved_ = DisplayedError([&] { solution_ = SolveSchedule(problem_); });
    definitions_ = ScheduleStepDefinitions(problem_, StepTime::WorkingDays);
    // Every tier's a definition or the solution names.
    const std::size_t tiers = unsolved_ ? 0 : std::max(problem_.schedule.tiers.size(), solution_.tiers.size());
    for (std::size_t j = 0; j < tiers; ++j)
        symbols_.push_back({Indexed("h", j), Indexed("EOQ", j), Indexed("q", j), Indexed("cost", j)});
}

std::vector<std::optional<double>> SolvedSchedule::Computed(const StepValues& assumed,
                                                            std::vector<std::optional<std::string>>* errors,
                                                            std::optional<std::size_t> only) const {
    std::vector<std::optional<double>> values(definitions_.size());
    if (errors) errors->assign(definitions_.size(), std::nullopt);
    if (unsolved_) {
        if (errors) errors->assign(definitions_.size(), unsolved_);
        return values;
    }
    // Each tier's candidate and cost on all the student's numbers, where
    // they can be computed: a world without one number of a tier's takes
    // the other tiers' from here.
    ScheduleAssumed all(assumed, symbols_);
    std::vector<TierValues> known(symbols_.size());
    const ScheduleWorld whole(problem_, solution_, all);
    for (std::size_t j = 0; j < known.size(); ++j) {
        RaisedMessage([&] { known[j].candidate = whole.Candidate(j); });
        RaisedMessage([&] { known[j].cost = whole.Cost(j); });
    }
    for (std::size_t k = only.value_or(0); k < (only ? *only + 1 : definitions_.size()); ++k) {
        const StepDefinition& definition = definitions_[k];
        std::optional<double>& value = values[k];
        // The world without the step's own number, which is put back after.
        const ScheduleAssumed::Own own = all.Find(definition.symbol, symbols_);
        const std::optional<double> kept = own.value ? *own.value : std::nullopt;
        if (own.value) own.value->reset();
        const ScheduleWorld world(problem_, solution_, all, &known, own.tier);
        std::optional<std::string> error =
            DisplayedError([&] { value = ScheduleValue(definition.symbol, world, solution_); });
        if (own.value) *own.value = kept;
        if (value && !std::isfinite(*value)) value.reset();
        if (!value && !error) error = "не вычисляется: у ступени нет кандидата";
        if (errors) (*errors)[k] = std::move(error);
    }
    return values;
}

std::vector<std::optional<double>> SolvedSchedule::Values(const StepValues& assumed) const {
    return Computed(assumed, nullptr);
}

std::optional<double> SolvedSchedule::Value(const StepValues& assumed, std::size_t step) const {
    if (step >= definitions_.size()) return std::nullopt;
    return Computed(assumed, nullptr, step)[step];
}

std::vector<Step> SolvedSchedule::Steps(const StepValues& assumed) const {
    std::vector<std::optional<std::string>> errors;
    const std::vector<std::optional<double>> values = Computed(assumed, &errors);
    std::vector<Step> steps;
    steps.reserve(definitions_.size());
    for (std::size_t k = 0; k < definitions_.size(); ++k)
        steps.push_back({definitions_[k], values[k], std::move(errors[k])});
    return steps;
}

std::vector<Step> ScheduleSteps(const ScheduleProblem& problem, const StepValues& assumed) {
    return SolvedSchedule(problem).Steps(assumed);
}

StepValues SolvedSchedule::Data() const {
    const ScheduleProblem& problem = problem_;
    StepValues data{{"D", ext::ToDouble(problem.demand)},
                    {"K", ext::ToDouble(problem.orderCost)},
                    {"L", ext::ToDouble(problem.leadTime)},
                    {"N", static_cast<double>(problem.units.daysPerPeriod)}};
    if (problem.holding.isRate) data.emplace_back("i", ext::ToDouble(problem.holding.value));
    if (unsolved_) return data;
    for (std::size_t j = 0; j < solution_.tiers.size(); ++j) {
        const TierWorking& tier = solution_.tiers[j];
        data.emplace_back(Indexed("b", j), tier.from);
        data.emplace_back(Indexed("c", j), ext::ToDouble(tier.price));
        data.emplace_back(Indexed("h", j), ext::ToDouble(tier.holding));
        data.emplace_back(Indexed("F", j), ext::ToDouble(tier.fixedCost));
    }
    return data;
}

StepValues ScheduleData(const ScheduleProblem& problem) { return SolvedSchedule(problem).Data(); }

}  // namespace tarvel
