// The EOQ family's working as steps: what a student computes, in order,
// each with its formula in the problem's case (with or without p and a).
#include <cmath>
#include <string>

#include "methods/asked.h"
#include "methods/eoq/eoq.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

// The time steps' unit: days for a day, working days for a longer period.
std::string DaysUnit(const ProblemUnits& units) { return units.period == Period::Day ? "сут." : "раб. дн."; }

}  // namespace

// Builds texts and dependencies but no numbers; StepsOn pairs them with values by symbol. A
// definition's list of uses names the earlier steps its formula reads, so a step must come after
// those it uses. duringRun affects nothing but R's formula and uses.
std::vector<StepDefinition> EoqStepDefinitions(const EoqProblem& problem, bool duringRun) {
    const ProblemUnits& u = problem.units;
    const std::string unit = UnitText(u), money = u.Money() + " " + std::string(PerPeriod(u.period));
    const std::string days = DaysUnit(u);
    const bool a = problem.production.has_value(), p = problem.shortage.has_value();
    // Empty without production, so the same formula texts serve both cases: h·Imax²/(2·y) for a
    // purchase becomes h·Imax²/(2·y·k) for a run.
    const std::string k = a ? "·k" : "";
    std::vector<StepDefinition> steps;
    if (a) steps.push_back({"k", "доля выпуска, идущая в запас", "1 − D/a", {}, StepRule::Hundredths, ""});
    steps.push_back({"y", "оптимальный размер " + std::string(a ? "партии" : "заказа"),
                     p   ? "√(2·K·D·(h + p)/(h·p" + k + "))"
                     : a ? "√(2·K·D/(h·k))"
                         : "√(2·K·D/h)",
                     a ? std::vector<std::string>{"k"} : std::vector<std::string>{}, StepRule::Hundredths, unit});
    if (p) {
        steps.push_back({"w", "наибольший дефицит", "y" + k + "·h/(h + p)",
                         a ? std::vector<std::string>{"y", "k"} : std::vector<std::string>{"y"}, StepRule::Hundredths,
                         unit});
    }
    // Must match the Imax formula below. With neither a nor p the expression is plain y and its
    // one use is y, the pair EoqWorkingLines looks for to print the value once.
    std::vector<std::string> stockUses{"y"};
    if (a) stockUses.push_back("k");
    if (p) stockUses.push_back("w");
    steps.push_back({"Imax", "наибольший запас", "y" + k + (p ? " − w" : ""), stockUses, StepRule::Hundredths, unit});
    // y/D and y/a come out in periods, and N turns them into days: y = 500, D = 10000 and N = 250
    // give 0,05 of a period, or 12,5 days.
    const std::string perDay = u.daysPerPeriod == 1 ? "" : "·N";
    steps.push_back({"t0", "длина цикла", "y/D" + perDay, {"y"}, StepRule::Hundredths, days});
    if (a) steps.push_back({"tp", "время выпуска партии", "y/a" + perDay, {"y"}, StepRule::Hundredths, days});
    std::string cost = "K·D/y + h·Imax²/(2·y" + k + ")";
    std::vector<std::string> costUses{"y", "Imax"};
    if (p) {
        cost += " + p·w²/(2·y" + k + ")";
        costUses.push_back("w");
    }
    if (a) costUses.push_back("k");
    if (problem.price) cost += " + c·D";
    steps.push_back({"TCU", "затраты за период", cost, costUses, StepRule::Hundredths, money});
    // Whole cycles are taken out of L, which leaves Le shorter than a cycle: L = 25 and t0 = 10
    // give n = 2 and Le = 5.
    steps.push_back({"n", "заказов в пути", "⌊L/t0⌋", {"t0"}, StepRule::Whole, ""});
    steps.push_back({"Le", "эффективный срок выполнения заказа", "L − n·t0", {"n", "t0"}, StepRule::Hundredths, days});
    // The order falls t0 − Le after the current cycle began. While the run lasts, stock has been
    // growing at a − D since that start; otherwise it falls at D until the delivery.
    std::string reorder = duringRun ? "(a − D)·(t0 − Le)" : "D·Le";
    // The rates are per period but the times are in days, hence the division: D = 10000, Le = 5
    // and N = 250 give 200.
    if (u.daysPerPeriod != 1) reorder = duringRun ? "(a − D)·(t0 − Le)/N" : "D·Le/N";
    std::vector<std::string> reorderUses =
        duringRun ? std::vector<std::string>{"t0", "Le"} : std::vector<std::string>{"Le"};
    // Both forms count from the cycle's lowest net stock, which is −w here, so the same term is
    // subtracted from either and R can fall below zero.
    if (p) {
        reorder += " − w";
        reorderUses.push_back("w");
    }
    // R has to stay the last step: EoqWorkingLines takes its formula from steps.back().
    steps.push_back({"R", "точка заказа (чистый запас, при котором делается заказ)", reorder, reorderUses,
                     StepRule::Hundredths, unit});
    return steps;
}

namespace {

// The steps with their values: each computed on the assumed ones, in the
// model's own case of the reorder point; a step that cannot be computed,
// and those after it, with the reason.
std::vector<Step> StepsOn(const EoqProblem& problem, const StepValues& assumed, bool duringRun) {
    std::vector<Step> steps;
    const EoqSteps computed = EoqStepsOn(problem, assumed, duringRun);
    for (StepDefinition& definition : EoqStepDefinitions(problem, duringRun)) {
        // Looked up before the definition is moved away. The symbols must match those EoqStepsOn
        // returns, or the step stays without a value.
        const std::optional<double> value = ValueOf(computed.values, definition.symbol);
        steps.push_back({std::move(definition), value, value ? std::nullopt : computed.error});
    }
    return steps;
}

}  // namespace

SolvedSteps EoqSolvedSteps(const EoqProblem& problem) {
    SolvedSteps solved;
    // The reorder case is settled once, on the problem's own numbers, and stepsOn below reuses it:
    // assumed values change the results but do not switch R's formula.
    const bool duringRun = EoqStepsOn(problem, {}).duringRun;
    solved.steps = StepsOn(problem, {}, duringRun);
    const auto put = [&](std::string name, const std::optional<Extended>& value) {
        if (value) solved.data.emplace_back(std::move(name), ext::ToDouble(*value));
    };
    put("D", problem.demand);
    put("K", problem.orderCost);
    put("h", problem.holding);
    put("p", problem.shortage);
    put("a", problem.production);
    put("L", problem.leadDays);
    put("c", problem.price);
    put("i", problem.rate);
    put("hg", problem.holdingGiven);
    put("pg", problem.shortageGiven);
    solved.data.emplace_back("N", problem.units.daysPerPeriod);
    // Captures copies, because the function is kept in the result and can be called after the
    // problem argument is gone.
    solved.stepsOn = [problem, duringRun](const StepValues& assumed) { return StepsOn(problem, assumed, duringRun); };
    solved.mistakeRules = EoqMistakeRules();
    // The asked numbers' typical mistakes: each rule's value on the model's own numbers.
    const At at = [&solved](std::string_view symbol) -> std::optional<double> {
        // Steps are searched before the data, and a step without a value ends the search empty.
        // Both lists must be filled before this is called.
        for (const Step& step : solved.steps) {
            if (step.definition.symbol == symbol) return step.value;
        }
        return ValueOf(solved.data, symbol);
    };
    // Only those other than the answer's own.
    for (const std::string_view asked :
         {std::string_view("y"), std::string_view("t0"), std::string_view("TCU"), std::string_view("R")}) {
        const std::optional<double> right = at(asked);
        for (StepMistake& mistake : MistakesAt(solved.mistakeRules, std::string(asked), at)) {
            if (right && std::abs(mistake.value - *right) <= SameValueSlack(*right)) continue;
            solved.wrongValues.push_back({asked, mistake.value, std::move(mistake.name)});
        }
    }
    return solved;
}

}  // namespace tarvel
