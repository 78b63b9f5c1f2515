// The EOQ family solved: each step in the program's 80 bits, a student's
// own value taken in place of a step's where given, every later step
// computed on it.
#include <cstdint>
#include <string_view>

#include "methods/eoq/eoq.h"
#include "model/error.h"

namespace tarvel {

namespace {

using ext::Add;
using ext::Div;
using ext::Mul;
using ext::Sqrt;
using ext::Sub;
using ext::ToDouble;

// The largest integer not above x.
std::int64_t Floor(Extended x) {
    const std::int64_t nearest = ext::RoundToInt64(x);
    return Extended(nearest) > x ? nearest - 1 : nearest;
}

// Each step's value, in 80 bits; times in periods.
struct Computed {
    Extended k{1}, y, w, maxStock, cycle, run, setup, holding, shortage, purchase, cost;
    std::int64_t n = 0;
    Extended lead, reorder;
    bool duringRun = false;
};

// Computes the steps in order, each recorded as it is made (in working
// days for a time), so that a step that cannot be computed leaves those
// before it.
class Solver {
public:
    Solver(const EoqProblem& problem, const StepValues& assumed, std::optional<bool> duringRun = std::nullopt)
        : p_(problem), assumed_(assumed), days_(problem.units.daysPerPeriod), duringRun_(duringRun) {}

    Computed Solve() {
        Computed c;
        const Extended two(2);
        const Extended& D = p_.demand;
        const Extended& h = p_.holding;
        const std::optional<Extended>& p = p_.shortage;
        const std::optional<Extended>& a = p_.production;
        if (a) c.k = Take("k", [&] { return Sub(Extended(1), Div(D, *a)); });
        c.y = Take("y", [&] {
            const Extended classic = Div(Mul(Mul(two, p_.orderCost), D), Mul(h, c.k));
            return Sqrt(p ? Div(Mul(classic, Add(h, *p)), *p) : classic);
        });
        if (p) c.w = Take("w", [&] { return Div(Mul(Mul(c.y, c.k), h), Add(h, *p)); });
        c.maxStock = Take("Imax", [&] { return Sub(Mul(c.y, c.k), c.w); });
        c.cycle = TakeTime("t0", [&] { return Div(c.y, D); });
        if (a) c.run = TakeTime("tp", [&] { return Div(c.y, *a); });
        const Extended twice = Mul(Mul(two, c.y), c.k);
        c.setup = Div(Mul(p_.orderCost, D), c.y);
        c.holding = Div(Mul(h, Mul(c.maxStock, c.maxStock)), twice);
        if (p) c.shortage = Div(Mul(*p, Mul(c.w, c.w)), twice);
        if (p_.price) c.purchase = Mul(*p_.price, D);
        c.cost = Take("TCU", [&] { return Add(Add(Add(c.setup, c.holding), c.shortage), c.purchase); });
        const Extended leadPeriods = days_ == 1 ? p_.leadDays : Div(p_.leadDays, Extended(days_));
        if (const std::optional<double> n = ValueOf(assumed_, "n")) {
            c.n = static_cast<std::int64_t>(*n);
        } else {
            c.n = Floor(Div(leadPeriods, c.cycle));
            // L/t0 just below a whole number, rounded up: one order fewer in transit.
            if (Sub(leadPeriods, Mul(Extended(c.n), c.cycle)) < 0 && c.n > 0) --c.n;
        }
        record_.emplace_back("n", static_cast<double>(c.n));
        c.lead = TakeTime("Le", [&] { return Sub(leadPeriods, Mul(Extended(c.n), c.cycle)); });
        // The net stock Le before the next order arrives (a run starts): it
        // falls at D to −w where no run is under way then, else it rises at
        // a − D from −w during the run. On a student's numbers, the case of
        // the model's own.
        const Extended before = Sub(c.cycle, c.lead);
        c.duringRun = duringRun_.value_or(a && before < c.run);
        c.reorder =
            Take("R", [&] { return c.duringRun && a ? Sub(Mul(Sub(*a, D), before), c.w) : Sub(Mul(D, c.lead), c.w); });
        return c;
    }

    // The steps made so far, in order.
    const StepValues& Record() const { return record_; }

private:
    template <typename Compute>
    Extended Take(std::string_view symbol, Compute compute) {
        const std::optional<double> given = ValueOf(assumed_, symbol);
        const Extended value = given ? Extended(*given) : compute();
        record_.emplace_back(symbol, ToDouble(value));
        return value;
    }
    // A time step: computed in periods, given and recorded in working days.
    template <typename Compute>
    Extended TakeTime(std::string_view symbol, Compute compute) {
        const std::optional<double> given = ValueOf(assumed_, symbol);
        const Extended days(days_);
        if (given) {
            record_.emplace_back(symbol, *given);
            return days_ == 1 ? Extended(*given) : Div(Extended(*given), days);
        }
        const Extended periods = compute();
        record_.emplace_back(symbol, ToDouble(days_ == 1 ? periods : Mul(periods, days)));
        return periods;
    }

    const EoqProblem& p_;
    StepValues assumed_;
    int days_;
    std::optional<bool> duringRun_;
    StepValues record_;
};

double Days(const EoqProblem& problem, Extended periods) {
    const int days = problem.units.daysPerPeriod;
    return days == 1 ? ToDouble(periods) : ToDouble(Mul(periods, Extended(days)));
}

}  // namespace

EoqSteps EoqStepsOn(const EoqProblem& problem, const StepValues& assumed, std::optional<bool> duringRun) {
    Solver solver(problem, assumed, duringRun);
    EoqSteps steps;
    steps.error = RaisedMessage([&] { steps.duringRun = solver.Solve().duringRun; });
    steps.values = solver.Record();
    return steps;
}

StepValues EoqStepValues(const EoqProblem& problem, const StepValues& assumed) {
    return EoqStepsOn(problem, assumed).values;
}

EoqSolution SolveEoqProblem(const EoqProblem& problem) {
    Solver solver(problem, {});
    const Computed c = solver.Solve();
    EoqSolution s;
    s.k = ToDouble(c.k);
    s.quantity = ToDouble(c.y);
    s.shortage = ToDouble(c.w);
    s.maxStock = ToDouble(c.maxStock);
    s.cycle = ToDouble(c.cycle);
    s.cycleDays = Days(problem, c.cycle);
    if (problem.production) {
        s.runTime = ToDouble(c.run);
        s.runDays = Days(problem, c.run);
    }
    s.setupCost = ToDouble(c.setup);
    s.holdingCost = ToDouble(c.holding);
    s.shortageCost = ToDouble(c.shortage);
    s.purchaseCost = ToDouble(c.purchase);
    s.cost = ToDouble(c.cost);
    s.ordersInTransit = c.n;
    s.effectiveLead = ToDouble(c.lead);
    s.effectiveLeadDays = Days(problem, c.lead);
    s.reorderPoint = ToDouble(c.reorder);
    s.orderDuringRun = c.duringRun;
    return s;
}

EoqCostAt EoqCostOf(const EoqProblem& problem, double quantity) {
    const Extended y(quantity), two(2);
    const Extended k = problem.production ? Sub(Extended(1), Div(problem.demand, *problem.production)) : Extended(1);
    const Extended& h = problem.holding;
    const Extended w = problem.shortage ? Div(Mul(Mul(y, k), h), Add(h, *problem.shortage)) : Extended();
    const Extended stock = Sub(Mul(y, k), w), twice = Mul(Mul(two, y), k);
    const Extended setup = Div(Mul(problem.orderCost, problem.demand), y);
    const Extended holding = Div(Mul(h, Mul(stock, stock)), twice);
    const Extended shortage = problem.shortage ? Div(Mul(*problem.shortage, Mul(w, w)), twice) : Extended();
    return {ToDouble(setup), ToDouble(holding), ToDouble(shortage), ToDouble(Add(Add(setup, holding), shortage))};
}

}  // namespace tarvel
