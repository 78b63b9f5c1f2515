// The catalogue of typical mistakes, each computed by the model from the
// exercise itself. The window's one-break method (asked: y, R, t):
//   y  the other of ym and q (the branch not taken); Q, the zone's limit;
//   R  L alone (D left out); L times the cars a day, or the litres a car,
//      in place of D;
//   t  (y - R)/D unrounded; rounded the other way (where it is not whole); y/D (R not taken off),
//      as it is and rounded; the branch not taken's t.
// A price schedule (asked: y, c, j, R, t0):
//   each other candidate (its y, t0, price and tier); the tier's EOQ where
//   its break is the answer, and its break where its EOQ is; the other
//   discount (all-units for incremental and the reverse); with a holding
//   rate, the holding at the first tier's price for every tier; R = D·L
//   where orders are in transit; with the holding for its own period, h
//   (or i) taken for the demand's period unconverted.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "classwork/variants.h"
#include "methods/exercise_run.h"
#include "model/error.h"
#include "model/extended.h"
#include "model/price_break.h"
#include "model/schedule.h"

namespace tarvel {

namespace {

class Catalogue {
public:
    Catalogue(const Answer& answer, ExerciseKind kind) : answer_(answer), asked_(AskedNumbers(kind, answer.units)) {}

    // Keeps a value unless it is the answer's own for that number; t0 comes
    // in periods, and goes in working days where those are asked.
    void Add(std::string_view number, double value, const std::string& name) {
        for (const AskedNumber& asked : asked_) {
            if (asked.name != number) continue;
            if (asked.value == &Answer::cycleDays && answer_.units) value *= answer_.units->daysPerPeriod;
            const std::optional<AnswerNumber>& right = answer_.*asked.value;
            if (!right || !std::isfinite(value)) return;
            if (std::abs(value - right->value) <= SameValueSlack(right->value)) return;
            mistakes_.push_back({asked.name, value, name});
        }
    }
    std::vector<WrongValue> Take() { return std::move(mistakes_); }

private:
    const Answer& answer_;
    std::vector<AskedNumber> asked_;
    std::vector<WrongValue> mistakes_;
};

double Read(const WindowCore& window, Field field, const DecimalSeparator& separator) {
    return ext::ToDouble(ParseNumber(window.Text(field), separator));
}

double Rounded(Extended value) { return static_cast<double>(ext::RoundToInt64(value)); }

void WindowMistakes(const ExerciseRun& run, const DecimalSeparator& separator, Catalogue& catalogue) {
    const Answer& a = run.ok.answer;
    if (!a.zone || !a.orderQuantity || !a.reorderPoint || !a.interval) return;
    const WindowCore& window = run.window;
    const Extended demand(Read(window, Field::Label_D, separator));
    const Extended y(a.orderQuantity->value), r(a.reorderPoint->value);
    const PriceBreakModel model = window.Model();
    const double q = Read(window, Field::Label_q, separator);
    const auto zone = static_cast<int>(a.zone->value);
    // The branch not taken: q in zone 1 or 3 orders ym, in zone 2 q.
    const double other = zone == 2 ? model.EconomicQuantity() : q;
    const std::string branch = zone == 2 ? "взят ym, хотя q в зоне 2: заказывают q"
                                         : "взят порог q, хотя q в зоне " + std::to_string(zone) + ": заказывают ym";
    catalogue.Add("y", other, branch);
    catalogue.Add("t", Rounded(ext::Div(ext::Sub(Extended(other), r), demand)), branch);
    // Q only where the model can find it (zone 1 never needs it).
    RaisedMessage([&] { catalogue.Add("y", model.ZoneLimit(), "взята граница зоны Q вместо размера заказа"); });
    const Extended lead(Read(window, Field::Label_L, separator));
    catalogue.Add("R", ext::ToDouble(lead), "R = L: срок не умножен на дневной спрос D");
    catalogue.Add("R", ext::ToDouble(ext::Mul(lead, Extended(Read(window, Field::LabeledEdit2, separator)))),
                  "взято число машин в день вместо D");
    catalogue.Add("R", ext::ToDouble(ext::Mul(lead, Extended(Read(window, Field::LabeledEdit1, separator)))),
                  "взят расход масла на машину вместо D");
    const Extended days = ext::Div(ext::Sub(y, r), demand);
    catalogue.Add("t", ext::ToDouble(days), "t не округлено до целых суток");
    // Rounded the other way: only where (y - R)/D is not whole.
    const double rounded = Rounded(days);
    const double below = std::floor(ext::ToDouble(days));
    if (below != ext::ToDouble(days))
        catalogue.Add("t", rounded == below ? below + 1 : below, "t округлено в другую сторону");
    const Extended cycle = ext::Div(y, demand);
    catalogue.Add("t", ext::ToDouble(cycle), "t = y/D: не вычтен запас R");
    catalogue.Add("t", Rounded(cycle), "t = y/D: не вычтен запас R");
}

// A schedule's answer as a mistake gives it: its y, t0, price, tier and R.
void AddSolution(const ScheduleProblem& problem, const ScheduleSolution& solution, const std::string& name,
                 Catalogue& catalogue) {
    const Candidate& best = solution.Chosen();
    catalogue.Add("y", best.quantity, name);
    catalogue.Add("t0", solution.cycle, name);
    catalogue.Add("c", ext::ToDouble(problem.schedule.tiers[best.tier].price), name);
    catalogue.Add("j", static_cast<double>(best.tier + 1), name);
    catalogue.Add("R", solution.reorderPoint, name);
}

void ScheduleMistakes(const ExerciseRun& run, const ScheduleTerms& terms, const DecimalSeparator& separator,
                      Catalogue& catalogue) {
    const ScheduleProblem problem = ReadScheduleProblem(ScheduleTextsOf(run.window, terms), separator);
    const ScheduleSolution solution = SolveSchedule(problem);
    const double demand = ext::ToDouble(problem.demand);
    const Candidate& best = solution.Chosen();
    for (std::size_t k = 0; k < solution.candidates.size(); ++k) {
        if (k == solution.chosen) continue;
        const Candidate& other = solution.candidates[k];
        const std::string name = "взят кандидат ступени " + std::to_string(other.tier + 1);
        catalogue.Add("y", other.quantity, name);
        catalogue.Add("t0", other.quantity / demand, name);
        catalogue.Add("c", ext::ToDouble(problem.schedule.tiers[other.tier].price), name);
        catalogue.Add("j", static_cast<double>(other.tier + 1), name);
    }
    // The tier's EOQ in place of its break, and the reverse.
    const TierWorking& tier = solution.tiers[best.tier];
    const std::string place = std::to_string(best.tier + 1);
    if (best.tier > 0 && best.quantity == tier.from && std::isfinite(tier.economicQuantity)) {
        catalogue.Add("y", tier.economicQuantity, "взят EOQ ступени " + place + ", а не её начало");
        catalogue.Add("t0", tier.economicQuantity / demand, "взят EOQ ступени " + place + ", а не её начало");
    } else if (best.tier > 0) {
        catalogue.Add("y", tier.from, "взято начало ступени " + place + " вместо её EOQ");
        catalogue.Add("t0", tier.from / demand, "взято начало ступени " + place + " вместо её EOQ");
    }
    ScheduleProblem swapped = problem;
    const bool incremental = problem.discount == DiscountKind::Incremental;
    swapped.discount = incremental ? DiscountKind::AllUnits : DiscountKind::Incremental;
    AddSolution(swapped, SolveSchedule(swapped),
                incremental ? "скидка понята как на весь заказ"
                            : "скидка понята как на " + problem.units.Items() + " сверх порога",
                catalogue);
    if (problem.holding.isRate) {
        ScheduleProblem first = problem;
        first.holding = {false, ext::Mul(problem.holding.value, problem.schedule.tiers.front().price)};
        AddSolution(first, SolveSchedule(first), "хранение по цене первой ступени, без скидки", catalogue);
    }
    // The average price paid a unit taken for the tier's price c (the check's
    // own named slip).
    if (const std::optional<AnswerNumber>& average = run.ok.answer.averagePrice) {
        catalogue.Add("c", average->value, "взята средняя цена заказа, а не цена ступени");
    }
    if (solution.ordersInTransit >= 1) {
        catalogue.Add("R", ext::ToDouble(ext::Mul(problem.demand, problem.leadPeriods)),
                      "R = D·L: не учтены заказы в пути");
    }
    // t0 = y/D left in the period where working days are asked (it goes in
    // as the periods that many days would be).
    if (const int days = problem.units.daysPerPeriod; days > 1) {
        catalogue.Add("t0", solution.cycle / days, "t0 = y/D оставлено в долях периода, а не в рабочих днях");
    }
    // h (or i) as stated for its own period, taken for the demand's.
    if (problem.holding.given) {
        ScheduleProblem unconverted = problem;
        unconverted.holding.value = *problem.holding.given;
        AddSolution(unconverted, SolveSchedule(unconverted), std::string(kUnconvertedHolding), catalogue);
    }
}

}  // namespace

std::vector<WrongValue> MistakesOf(const Exercise& exercise, const DecimalSeparator& separator) {
    const ExerciseRun run = RunExercise(separator, exercise);
    if (run.FirstError()) return {};
    Catalogue catalogue(run.ok.answer, exercise.schedule ? ExerciseKind::Schedule : ExerciseKind::Window);
    // A mistake's own computation may fail (a limit the exercise never
    // needed): it then gives what it got so far.
    RaisedMessage([&] {
        if (exercise.schedule) {
            ScheduleMistakes(run, *exercise.schedule, separator, catalogue);
        } else {
            WindowMistakes(run, separator, catalogue);
        }
    });
    return catalogue.Take();
}

}  // namespace tarvel
