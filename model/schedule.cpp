#include "model/schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/cost.h"
#include "model/error.h"

namespace tarvel {

using namespace ext;

namespace {

// The largest integer not above x.
std::int64_t Floor(Extended x) {
    const std::int64_t nearest = RoundToInt64(x);
    return Extended(nearest) > x ? nearest - 1 : nearest;
}

}  // namespace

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
