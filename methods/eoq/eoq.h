// The deterministic economic order quantity in its four cases, as one
// method: bought or produced (a finite production rate a), shortages
// forbidden or backordered (a unit short costs p a period). Its inputs,
// its reading and its solving; the steps, the mistakes, the texts and the
// chart in the files beside it. All arithmetic in the program's 80 bits
// (model/extended.h), rounded to double where a printed value is made.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/scene.h"
#include "methods/methods.h"
#include "report/russian.h"

namespace tarvel {

// Working days as a number agrees with them: "250 рабочих дней", "21 рабочий день".
inline constexpr NounForms kWorkingDays = {"рабочий день", "рабочих дня", "рабочих дней", "рабочего дня"};

// The method's row of the table: its inputs, and its two functions.
std::span<const MethodInput> EoqInputs();
std::span<const std::string_view> EoqNumbers();
MethodValues ReadEoq(const MethodTexts& texts, const DecimalSeparator& separator);
SolvedRun SolveEoq(const MethodValues& values, const DecimalSeparator& separator);
// Its variants for a class (variants.cpp).
const MethodVariants& EoqVariants();

// A problem read: every cost for the problem's period (h and p converted
// from the holding's own period where it is another).
struct EoqProblem {
    Extended demand;                                      // D, units a period
    Extended orderCost;                                   // K
    Extended holding;                                     // h (i·c where a rate is given)
    std::optional<Extended> shortage;                     // p: backorders allowed
    std::optional<Extended> production;                   // a: produced at a units a period
    Extended leadDays;                                    // L, days
    std::optional<Extended> price;                        // c
    std::optional<Extended> rate;                         // i
    std::optional<Extended> holdingGiven, shortageGiven;  // h and p in their own period, where it is another
    ProblemUnits units;
    std::optional<int> digits;
    std::string mark = ",";  // the decimal mark of its messages' numbers
};

EoqProblem EoqProblemOf(const MethodValues& values, const DecimalSeparator& separator);

// The solution: each number kept in 80 bits and rounded once.
struct EoqSolution {
    double k = 1;                            // 1 − D/a (1 without a)
    double quantity = 0;                     // y*
    double shortage = 0;                     // w* (0 without p)
    double maxStock = 0;                     // y*·k − w*
    double cycle = 0, cycleDays = 0;         // t0 = y*/D, in periods and in working days
    std::optional<double> runTime, runDays;  // y*/a
    double setupCost = 0, holdingCost = 0, shortageCost = 0, purchaseCost = 0, cost = 0;  // TCU's parts, TCU
    std::int64_t ordersInTransit = 0;                                                     // n
    double effectiveLead = 0, effectiveLeadDays = 0;                                      // Le
    double reorderPoint = 0;      // R: the net stock at which to order
    bool orderDuringRun = false;  // R falls while a run is under way
};

// The steps in the problem's case, each with its name, formula and unit
// (the reorder point's as the order falls while a run is under way or not).
std::vector<StepDefinition> EoqStepDefinitions(const EoqProblem& problem, bool duringRun);

// The steps' values by symbol, some assumed (a student's): each later
// step computed on them. The symbols: k (with a), y, w (with p), Imax, t0,
// tp (with a), TCU, n, Le, R; t0, tp and Le in working days.
StepValues EoqStepValues(const EoqProblem& problem, const StepValues& assumed = {});

// The same, never throwing: the steps made before one that could not be
// (its message kept), and the reorder point's case (the order placed while
// a run is under way), the model's own where `duringRun` is given.
struct EoqSteps {
    StepValues values;
    std::optional<std::string> error;
    bool duringRun = false;
};
EoqSteps EoqStepsOn(const EoqProblem& problem, const StepValues& assumed, std::optional<bool> duringRun = std::nullopt);

// Solves a problem (its values as EoqStepValues computes them). A step
// whose value the answer's doubles cannot hold (RangeOf) is refused with a
// Russian message that names it, the inputs it is made of and what it
// would have to be.
EoqSolution SolveEoqProblem(const EoqProblem& problem);

// The cost a period of an order of y, its parts: set-up, holding, shortage
// with the shortage w the best for that y (the cost curve's).
struct EoqCostAt {
    double setup = 0, holding = 0, shortage = 0, total = 0;
};
EoqCostAt EoqCostOf(const EoqProblem& problem, double quantity);

// The steps, solved and on assumed values, and the mistakes' rules.
SolvedSteps EoqSolvedSteps(const EoqProblem& problem);
std::span<const MistakeRule> EoqMistakeRules();

// The answer's lines and the working's, in the problem's words.
std::vector<std::string> EoqAnswerLines(const EoqProblem& problem, const EoqSolution& solution,
                                        const DecimalSeparator& separator);
std::vector<std::string> EoqWorkingLines(const EoqProblem& problem, const SolvedSteps& steps,
                                         const EoqSolution& solution, const DecimalSeparator& separator);

// The page's captions of the inputs in a problem's words ("Годовой спрос
// D, шт.", "Хранение 1 шт. в месяц h, руб.", ...), in the table's order.
struct EoqCaption {
    std::string_view symbol;
    std::string text;
};
std::vector<EoqCaption> EoqCaptions(const ProblemUnits& units);

// The chart: the stock level over three cycles above, the cost a period
// against y below; `pixels` wide, from kNarrowestEoqChart to kEoqChartWidth
// (kChartOwnWidth: the widest), its texts their size at every width.
inline constexpr double kEoqChartWidth = 720, kNarrowestEoqChart = 360;
ChartScene EoqChart(const EoqProblem& problem, const EoqSolution& solution, const DecimalSeparator& separator,
                    const TextWidth& width, double pixels = kChartOwnWidth);

}  // namespace tarvel
