// The EOQ family solved: each step in the program's 80 bits, a student's
// own value taken in place of a step's where given, every later step
// computed on it.
#include <cstdint>
#include <string_view>

#include "methods/eoq/eoq.h"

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

class Solver {
public:
    Solver(const EoqProblem& problem, const StepValues& assumed)
        : p_(problem), assumed_(assumed), days_(problem.units.daysPerPeriod) {}

    Computed Solve() const {
        Computed c;
        const Extended two(2);
        const Extended& D = p_.demand;
        const Extended& h = p_.holding;
        if (p_.production) c.k = Take("k", Sub(Extended(1), Div(D, *p_.production)));
        const Extended classic = Div(Mul(Mul(two, p_.orderCost), D), Mul(h, c.k));
        c.y = Take("y", Sqrt(p_.shortage ? Div(Mul(classic, Add(h, *p_.shortage)), *p_.shortage) : classic));
        if (p_.shortage) c.w = Take("w", Div(Mul(Mul(c.y, c.k), h), Add(h, *p_.shortage)));
        c.maxStock = Take("Imax", Sub(Mul(c.y, c.k), c.w));
        c.cycle = TakeTime("t0", Div(c.y, D));
        if (p_.production) c.run = TakeTime("tp", Div(c.y, *p_.production));
        const Extended twice = Mul(Mul(two, c.y), c.k);
        c.setup = Div(Mul(p_.orderCost, D), c.y);
        c.holding = Div(Mul(h, Mul(c.maxStock, c.maxStock)), twice);
        if (p_.shortage) c.shortage = Div(Mul(*p_.shortage, Mul(c.w, c.w)), twice);
        if (p_.price) c.purchase = Mul(*p_.price, D);
        c.cost = Take("TCU", Add(Add(Add(c.setup, c.holding), c.shortage), c.purchase));
        const Extended leadPeriods = days_ == 1 ? p_.leadDays : Div(p_.leadDays, Extended(days_));
        if (const std::optional<double> n = ValueOf(assumed_, "n")) {
            c.n = static_cast<std::int64_t>(*n);
        } else {
            c.n = Floor(Div(leadPeriods, c.cycle));
            // L/t0 just below a whole number, rounded up: one order fewer in transit.
            if (Sub(leadPeriods, Mul(Extended(c.n), c.cycle)) < 0 && c.n > 0) --c.n;
        }
        c.lead = TakeTime("Le", Sub(leadPeriods, Mul(Extended(c.n), c.cycle)));
        // The net stock Le before the next order arrives (a run starts): it
        // falls at D to −w where no run is under way then, else it rises at
        // a − D from −w during the run.
        const Extended before = Sub(c.cycle, c.lead);
        c.duringRun = p_.production && before < c.run;
        c.reorder = Take("R", c.duringRun ? Sub(Mul(Sub(*p_.production, D), before), c.w) : Sub(Mul(D, c.lead), c.w));
        return c;
    }

private:
    Extended Take(std::string_view symbol, Extended computed) const {
        const std::optional<double> given = ValueOf(assumed_, symbol);
        return given ? Extended(*given) : computed;
    }
    // A time step, given in working days.
    Extended TakeTime(std::string_view symbol, Extended periods) const {
        const std::optional<double> given = ValueOf(assumed_, symbol);
        if (!given) return periods;
        return days_ == 1 ? Extended(*given) : Div(Extended(*given), Extended(days_));
    }

    const EoqProblem& p_;
    const StepValues& assumed_;
    int days_;
};

double Days(const EoqProblem& problem, Extended periods) {
    const int days = problem.units.daysPerPeriod;
    return days == 1 ? ToDouble(periods) : ToDouble(Mul(periods, Extended(days)));
}

}  // namespace

StepValues EoqStepValues(const EoqProblem& problem, const StepValues& assumed) {
    const Computed c = Solver(problem, assumed).Solve();
    StepValues values;
    if (problem.production) values.emplace_back("k", ToDouble(c.k));
    values.emplace_back("y", ToDouble(c.y));
    if (problem.shortage) values.emplace_back("w", ToDouble(c.w));
    values.emplace_back("Imax", ToDouble(c.maxStock));
    values.emplace_back("t0", Days(problem, c.cycle));
    if (problem.production) values.emplace_back("tp", Days(problem, c.run));
    values.emplace_back("TCU", ToDouble(c.cost));
    values.emplace_back("n", static_cast<double>(c.n));
    values.emplace_back("Le", Days(problem, c.lead));
    values.emplace_back("R", ToDouble(c.reorder));
    return values;
}

EoqSolution SolveEoqProblem(const EoqProblem& problem) {
    const Computed c = Solver(problem, {}).Solve();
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
