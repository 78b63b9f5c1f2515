// A price schedule's problem and answer as the program writes them: the
// data restated, the answer's lines and value, and the working, a row a
// tier. Formats the model's numbers (model/schedule.h); computes nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/number.h"
#include "model/schedule.h"
#include "report/report.h"
#include "report/russian.h"

namespace tarvel {

// A period as a number agrees with it: "12 месяцев", "52 недели", "0,25 года".
NounForms PeriodNoun(Period period);

// A problem's unit as its texts write it ("л": the garage's litres), and the
// cost chart's axis of costs a period ("Затраты в день, $", "Затраты в год, $").
std::string UnitText(const ProblemUnits& units);
std::string CostAxisTitle(const ProblemUnits& units);

// The schedule page's captions that name the unit, the periods or the
// money, in a problem's words (the garage's: "Дневной спрос D, л", ...).
struct ScheduleCaptions {
    std::string demand, holding, rate, holdingChoice, rateChoice, incremental, prices, from, chart, orderCost, price;
    std::string threshold;  // the incremental discount's name: "на литры сверх порога"
};
ScheduleCaptions CaptionsOf(const ProblemUnits& units);

// The data restated, as lines.
std::vector<std::string> ScheduleStatement(const ScheduleProblem& problem, const DecimalSeparator& separator);

// The answer: its value, with its lines.
Answer AnswerOf(const ScheduleProblem& problem, const ScheduleSolution& solution, const DecimalSeparator& separator);

// A tier of the working, each cell as printed.
struct TierRow {
    std::string tier;              // "1"
    std::string range;             // "от 0 до 500 л", "от 500 л"
    std::string price;             // c_j
    std::string holding;           // h_j
    std::string fixedCost;         // F_j; empty for all-units
    std::string economicQuantity;  // EOQ_j
    std::string place;  // where EOQ_j lies: "в ступени", "ниже ступени", "выше ступени"
    std::string candidates;  // the tier's candidates with their daily costs, or "нет"
    bool chosen = false;     // the answer is this tier's
};
std::vector<TierRow> TierRows(const ScheduleProblem& problem, const ScheduleSolution& solution,
                              const DecimalSeparator& separator);

// A column of the working's table: its heading and its cell in a row.
struct TierColumn {
    std::string_view heading;
    std::string TierRow::*cell;
    std::string_view key;  // its name as data: "place", "candidates", ...
};
// Every column, in the table's order (F only means something where the
// discount is incremental: its cells are empty otherwise); the headings in
// the garage's words (litres, a day).
std::span<const TierColumn> TierColumns();

// The working in its parts: the formulas, the table of tiers, and the
// conclusion (the choice, the reorder point, and R = D·L where no order is
// in transit).
struct ScheduleWorkingParts {
    std::string formulas;
    std::string conversion;  // h or i converted into the problem's period, as a step; empty: none
    std::vector<TierRow> rows;
    std::vector<std::string> conclusion;
    std::vector<std::string> headings;  // each of TierColumns' headings in the problem's words
    std::string unit;                   // the problem's unit ("л")
    std::string money = "$";            // the problem's money
    std::string holdingUnit;            // h's money and period where converted ("руб. в месяц"); else empty
};
ScheduleWorkingParts ScheduleWorkingOf(const ScheduleProblem& problem, const ScheduleSolution& solution,
                                       const DecimalSeparator& separator);

// "ХОД РЕШЕНИЯ" and the working's lines: the formulas, a line a tier, the
// choice, and the reorder point.
std::vector<std::string> ScheduleWorkingLines(const ScheduleWorkingParts& parts);

}  // namespace tarvel
