// The EOQ family solved: each step in the program's 80 bits, a student's
// own value taken in place of a step's where given, every later step
// computed on it.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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

// Whether `value` is nothing against `scale` but the last bits of their
// arithmetic (a lead time a whole number of cycles).
bool Within(Extended value, Extended scale) {
    const Extended size = value < 0 ? Sub(Extended(), value) : value;
    return size < Mul(scale, Extended(1e-15));
}

// The inputs a step is made of, as its refusal names them, after `text`:
// every step of D, K and the holding (h, or i and c), p and a where given;
// the cost of c too, the lead time's steps of L.
void AppendInputsOf(const EoqProblem& problem, std::string_view symbol, std::string& text) {
    // Each symbol with the words before it: «, » or, before the last, « и ».
    text += 'D';
    std::string_view next = "K";
    const auto then = [&](std::string_view input) {
        text += ", ";
        text += next;
        next = input;
    };
    if (problem.rate) {
        then("i");
        then("c");
    } else {
        then("h");
        if (problem.price && symbol == "TCU") then("c");
    }
    if (problem.shortage) then("p");
    if (problem.production) then("a");
    if (symbol == "n" || symbol == "Le" || symbol == "R") then("L");
    text += " и ";
    text += next;
}

// Refuses a step whose value the answer cannot hold: its name, formula and
// value, the bound it passes (`bound`, the largest whole count for n, or
// RangeBound's) and what the inputs it is made of would have to give. The
// message is appended to one text (a page's module stays small).
[[noreturn]] void Refuse(const EoqProblem& problem, std::string_view symbol, Extended value, NumberRange range,
                         std::string_view bound = {}) {
    const std::string limit = bound.empty() ? RangeBound(range, problem.mark) : std::string(bound);
    const bool large = range == NumberRange::TooLarge;
    std::string text;
    for (const StepDefinition& step : EoqStepDefinitions(problem, false)) {
        if (step.symbol != symbol) continue;
        text += step.name;
        text += ' ';
        text += step.symbol;
        text += " = ";
        text += step.expression;
        text += " = ";
        text += FormatNumber(value, problem.mark);
        if (!step.unit.empty()) {
            text += ' ';
            text += step.unit;
        }
    }
    text += !bound.empty() ? " - больше наибольшего целого "
            : large        ? " - больше наибольшего числа ответа "
                           : " - ближе к 0, чем наименьшее число ответа ";
    text += limit;
    text += ": ответ не записать; нужны ";
    AppendInputsOf(problem, symbol, text);
    text += ", при которых ";
    text += symbol;
    text += large ? " не больше " : value < 0 ? " по модулю не меньше " : " не меньше ";
    text += limit;
    throw Error(text);
}

// n = ⌊L/t0⌋: the orders in transit, a quotient within the last bits of a
// whole number taken as that number; a whole count (a quotient of 2^63 or
// more is refused).
std::int64_t OrdersInTransit(const EoqProblem& problem, Extended lead, Extended cycle) {
    const Extended quotient = Div(lead, cycle);
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    if (!(quotient < ext::Add(Extended(kMost), Extended(1)))) {
        Refuse(problem, "n", quotient, NumberRange::TooLarge, "9223372036854775807");
    }
    const std::int64_t nearest = ext::RoundToInt64(quotient);
    if (nearest > 0 && Within(Sub(lead, Mul(Extended(nearest), cycle)), cycle)) return nearest;
    return Floor(quotient);
}

// Each step's value, in 80 bits; times in periods.
struct Computed {
    Extended k{1}, y, w, maxStock, cycle, run, setup, holding, shortage, purchase, cost;
    Extended n;  // a student's may be any number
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
        c.maxStock = Take("Imax", [&] {
            // A shortage all but the whole lot (h far above p): the stock is
            // nothing, not the last bits of their difference below zero.
            const Extended lot = Mul(c.y, c.k), stock = Sub(lot, c.w);
            return Within(stock, lot) ? Extended() : stock;
        });
        c.cycle = TakeTime("t0", [&] { return Div(c.y, D); });
        if (a) c.run = TakeTime("tp", [&] { return Div(c.y, *a); });
        const Extended twice = Mul(Mul(two, c.y), c.k);
        c.setup = Div(Mul(p_.orderCost, D), c.y);
        c.holding = Div(Mul(h, Mul(c.maxStock, c.maxStock)), twice);
        if (p) c.shortage = Div(Mul(*p, Mul(c.w, c.w)), twice);
        if (p_.price) c.purchase = Mul(*p_.price, D);
        c.cost = Take("TCU", [&] { return Add(Add(Add(c.setup, c.holding), c.shortage), c.purchase); });
        const Extended leadPeriods = days_ == 1 ? p_.leadDays : Div(p_.leadDays, Extended(days_));
        c.n = Take("n", [&] { return Extended(OrdersInTransit(p_, leadPeriods, c.cycle)); });
        c.lead = TakeTime("Le", [&] {
            const Extended lead = Sub(leadPeriods, Mul(c.n, c.cycle));
            // L a whole number of cycles, but for the last bits of its quotient: no time left.
            return Within(lead, c.cycle) ? Extended() : lead;
        });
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

    // The first step that could not be computed on a student's number
    // given for a later one (the later steps go on from that number).
    const std::optional<std::string>& Fault() const { return fault_; }

private:
    // A step: its own value recorded, computed on the steps before it (a
    // student's numbers where given); a student's number of its own is what
    // the steps after it are computed on. The template calls the step's
    // formula alone, the rest is done once for every step (a page's module
    // stays small).
    template <typename Compute>
    Extended Take(std::string_view symbol, Compute compute, bool time = false) {
        if (!ValueOf(assumed_, symbol)) return Record(symbol, compute(), time);
        std::optional<Extended> own;
        const std::optional<std::string> fault = RaisedMessage([&] { own = compute(); });
        return Given(symbol, own, fault, time);
    }
    // A step's own value recorded (in working days for a time); one the
    // answer's doubles cannot hold, in periods or in days, refused.
    Extended Record(std::string_view symbol, Extended value, bool time) {
        const Extended shown = time && days_ != 1 ? Mul(value, Extended(days_)) : value;
        for (const NumberRange range : {RangeOf(shown), RangeOf(value)}) {
            if (range != NumberRange::Within) Refuse(p_, symbol, shown, range);
        }
        record_.emplace_back(symbol, shown.ToDouble());
        return value;
    }
    // A student's number given for a step: the step's own value recorded
    // where it could be computed, the first fault kept, and the student's
    // number (in periods for a time) what the later steps take.
    Extended Given(std::string_view symbol, const std::optional<Extended>& own, const std::optional<std::string>& fault,
                   bool time) {
        std::optional<std::string> faults = fault;
        if (own) {
            if (const std::optional<std::string> held = RaisedMessage([&] { Record(symbol, *own, time); }))
                faults = held;
        }
        if (faults && !fault_) fault_ = faults;
        const Extended given(*ValueOf(assumed_, symbol));
        return time && days_ != 1 ? Div(given, Extended(days_)) : given;
    }
    // A time step: computed in periods, given and recorded in working days.
    template <typename Compute>
    Extended TakeTime(std::string_view symbol, Compute compute) {
        return Take(symbol, compute, true);
    }

    const EoqProblem& p_;
    StepValues assumed_;
    int days_;
    std::optional<bool> duringRun_;
    StepValues record_;
    std::optional<std::string> fault_;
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
    if (!steps.error) steps.error = solver.Fault();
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
    s.ordersInTransit = ext::RoundToInt64(c.n);  // the model's own: a whole number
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
