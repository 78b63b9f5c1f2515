// The working as steps: what a student computes, in order, each with its
// symbol, its name, its formula, the earlier steps it uses and its value.
// A student's own numbers for some steps may be assumed: every later step
// is then computed on them, as the student would go on from there.
// Standard C++ only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/input_set.h"
#include "model/number.h"
#include "model/price_break.h"
#include "model/schedule.h"

namespace tarvel {

// How a student's value of a step is judged against the step's: to the
// hundredth, as a whole number (days, a zone's or a tier's number).
enum class StepRule { Hundredths, Whole };

// What a step is, whatever its numbers.
struct StepDefinition {
    std::string symbol;             // "ym", "TCU1", "EOQ2", ...
    std::string name;               // Russian: "экономичный размер заказа"
    std::string expression;         // the formula's right side, in the symbols: "√(2·K·D/h)"
    std::vector<std::string> uses;  // the earlier steps it is computed from
    StepRule rule = StepRule::Hundredths;
    std::string unit;  // "л", "$ в сутки", "сут.", ""
};

// A step with its value where it can be computed, else the reason.
struct Step {
    StepDefinition definition;
    std::optional<double> value;
    std::optional<std::string> error;
};

// The one-break exercise's steps (WindowSteps), in the working's order.
const std::vector<StepDefinition>& WindowStepDefinitions();

// In what a schedule's t0 and Le are given: the working's periods, or the
// working days of a period longer than a day (as the cards ask t0).
enum class StepTime { Periods, WorkingDays };

// A schedule's steps (ScheduleSteps) for its tiers, in the working's order.
std::vector<StepDefinition> ScheduleStepDefinitions(const ScheduleProblem& problem, StepTime time);

// Of those, the last: t0, n, Le and R (the working's reorder point).
std::vector<StepDefinition> ReorderStepDefinitions(const ScheduleProblem& problem, StepTime time);

// The step of `symbol` among `definitions` (one of the above).
const StepDefinition& DefinitionOf(const std::vector<StepDefinition>& definitions, std::string_view symbol);

// A step's formula: "ym = √(2·K·D/h)".
std::string Formula(const StepDefinition& definition);

// Whether a character may stand in a step's symbol or a datum's name: a
// Latin letter or a digit ("TCU1", "EOQ2", "c1").
inline bool IsSymbolCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A student's numbers by the steps' symbols.
using StepValues = std::vector<std::pair<std::string, double>>;

// The value given for `symbol`, if any.
std::optional<double> ValueOf(const StepValues& values, std::string_view symbol);

// The one-break exercise's steps: D, ym, TCU1, Q, zone, y, R, t; each
// computed by the model (model/price_break.h), on the assumed values of
// the others where given. Never throws.
std::vector<Step> WindowSteps(const InputSet& inputs, const DecimalSeparator& separator,
                              const StepValues& assumed = {});
// The same on the texts read once: the same values and errors; `known`, a
// model on the same fields, gives what it has computed that the assumed
// values leave as it is.
std::vector<Step> WindowSteps(const ReadFields& fields, const StepValues& assumed = {},
                              const PriceBreakModel* known = nullptr);
// Their values alone, in their order (none for a step not computed).
std::vector<std::optional<double>> WindowStepValues(const ReadFields& fields, const StepValues& assumed = {});

// A price schedule's steps: each tier's holding hj = i·cj (where a
// holding rate is given), EOQj, its candidate qj (EOQj where
// it lies in the tier, else the tier's start bj where the discount is on
// the whole order) and its cost costj; then the tier j of the least cost,
// y, its price c, t0 = y/D, the orders in transit n, the lead time left Le
// and R = D·Le; t0 and Le in days (working days where the period is longer
// than a day, as the cards ask t0). Computed as the solution computes them
// (model/schedule.h), on the assumed values of the others where given.
// Never throws.
std::vector<Step> ScheduleSteps(const ScheduleProblem& problem, const StepValues& assumed = {});

// A schedule's steps solved once: the problem, its solution (or why it has
// none) and its steps' definitions, on which the steps and the data are
// computed, again on a student's numbers, as ScheduleSteps and
// ScheduleData compute them.
class SolvedSchedule {
public:
    explicit SolvedSchedule(ScheduleProblem problem);
    std::vector<Step> Steps(const StepValues& assumed = {}) const;
    // The steps' values alone, in their order: as Steps gives them.
    std::vector<std::optional<double>> Values(const StepValues& assumed = {}) const;
    // One step's value alone (by its place in the steps).
    std::optional<double> Value(const StepValues& assumed, std::size_t step) const;
    StepValues Data() const;
    const ScheduleProblem& Problem() const { return problem_; }

    // The tier steps' symbols of a tier: hj, EOQj, qj, costj.
    struct TierSymbols {
        std::string holding, eoq, candidate, cost;
    };

private:
    // The steps' values (where `only` is given, that step's alone), and
    // where `errors` is given why each has none.
    std::vector<std::optional<double>> Computed(const StepValues& assumed,
                                                std::vector<std::optional<std::string>>* errors,
                                                std::optional<std::size_t> only = std::nullopt) const;

    ScheduleProblem problem_;
    ScheduleSolution solution_;
    std::optional<std::string> unsolved_;  // the message where it has no solution
    std::vector<StepDefinition> definitions_;
    std::vector<TierSymbols> symbols_;  // each tier's
};

// The data a schedule's formulas name: D, K, L (in days), N (the working
// days a period), the holding rate i where one is given, and each tier's
// bj, cj, hj and Fj.
StepValues ScheduleData(const ScheduleProblem& problem);

// The data a window's formulas name, as their texts are typed: n (cars a
// day), v (litres each), K, h, L, q, c1, c2 (for a hint with the student's
// numbers put in).
StepValues WindowData(const InputSet& inputs, const DecimalSeparator& separator);
StepValues WindowData(const ReadFields& fields);

// The formula's right side with each symbol in it put as a number (six
// significant digits: a student's own are as they wrote them, a computed
// one as a person writes it down): the step's uses from `values` first,
// then the data. `unfilled`, where given, gets the symbols left as they are.
std::string FilledExpression(const StepDefinition& definition, const StepValues& values,
                             const DecimalSeparator& separator, std::vector<std::string>* unfilled = nullptr);

}  // namespace tarvel
