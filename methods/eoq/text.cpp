// The EOQ family's answer and working as the program writes them, in the
// problem's own words and units; computes nothing.
#include <string>

#include "methods/eoq/eoq.h"
#include "report/russian.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

// Formats for one problem and one separator. It keeps references to both, so it must not outlive
// them; the unit's text is built once and stored.
class Words {
public:
    Words(const EoqProblem& problem, const DecimalSeparator& separator)
        : problem_(problem), separator_(separator), unit_(UnitText(problem.units)) {}

    // A number as the answer prints it (to the decimals asked for).
    std::string operator()(double value) const {
        // Cuts the number to problem_.digits, which EoqWorkingLines does not do with its own
        // numbers.
        return ShownNumber(FormatNumber(Extended(value), separator_), problem_.digits, separator_);
    }
    // ... with the unit of the item after it.
    std::string Items(double value) const { return (*this)(value) + " " + unit_; }
    std::string Money(double value) const { return (*this)(value) + " " + problem_.units.Money(); }
    // A time in days: "10 сут.", or working days of a longer period with the period's own.
    std::string Time(double periods, double days) const {
        // Both arguments are the same time in two units, and the caller keeps them matching: with
        // 250 working days in a year, 0,25 and 62,5 print as "62,5 раб. дн. (0,25 года)" if the
        // digits allow. For a daily demand periods is ignored.
        if (problem_.units.period == Period::Day) return (*this)(days) + " сут.";
        // The period's noun agreeing with its number: "0,25 года", "5 лет".
        const std::string number = (*this)(periods);
        // The noun is chosen from the number's printed text, after the cut to the digits asked
        // for, so it fits what the reader sees.
        return (*this)(days) + " раб. дн. (" + number + " " +
               std::string(Agreeing(number, PeriodNoun(problem_.units.period))) + ")";
    }
    std::string Per() const { return std::string(PerPeriod(problem_.units.period)); }

private:
    const EoqProblem& problem_;
    const DecimalSeparator& separator_;
    std::string unit_;
};

std::string Case(const EoqProblem& problem) {
    std::string text = problem.production ? "производство партиями с темпом a" : "закупка партиями";
    text += problem.shortage ? ", дефицит допускается (невыполненные заказы ждут поставки)" : ", без дефицита";
    return text;
}

// A sentence's end: its period, unless its unit already ends with one ("шт.").
std::string Ended(std::string text) {
    if (!text.ends_with('.')) text += '.';
    return text;
}

std::string ReorderLine(const EoqSolution& s, const Words& n) {
    // Tested before R's sign: during a run the stock is rising, so this wording also covers an R
    // below zero.
    if (s.orderDuringRun) {
        return Ended("заказ на следующую партию делается во время выпуска текущей, когда запас поднимается до R = " +
                     n.Items(s.reorderPoint));
    }
    // A negative net stock is told as a shortage: R = −20 reads as a shortage reaching 20, with R
    // itself in brackets. Zero goes to the last sentence.
    if (s.reorderPoint < 0) {
        return "заказ делается, когда дефицит достигает " + n.Items(-s.reorderPoint) +
               " (чистый запас R = " + n.Items(s.reorderPoint) + ").";
    }
    return Ended("заказ делается, когда чистый запас понижается до R = " + n.Items(s.reorderPoint));
}

}  // namespace

// The lines form one sentence: those before the last end in a semicolon, and ReorderLine closes it
// with a period, so a new item belongs before that call.
std::vector<std::string> EoqAnswerLines(const EoqProblem& problem, const EoqSolution& s,
                                        const DecimalSeparator& separator) {
    const Words n(problem, separator);
    std::vector<std::string> lines;
    lines.push_back(std::string(problem.production ? "Оптимальный размер партии" : "Оптимальный размер заказа") +
                    " y* = " + n.Items(s.quantity) + ";");
    // runTime alone is tested, so a solution that has it must have runDays as well.
    if (s.runTime) lines.push_back("партия выпускается за " + n.Time(*s.runTime, *s.runDays) + ";");
    lines.push_back("наибольший запас Imax = " + n.Items(s.maxStock) + ";");
    if (problem.shortage) lines.push_back("наибольший дефицит w* = " + n.Items(s.shortage) + ";");
    lines.push_back("заказы следуют друг за другом через " + n.Time(s.cycle, s.cycleDays) + ";");
    lines.push_back("затраты " + n.Per() + " составят " + n.Money(s.cost) + ";");
    lines.push_back(ReorderLine(s, n));
    return lines;
}

std::vector<std::string> EoqWorkingLines(const EoqProblem& problem, const SolvedSteps& solved, const EoqSolution& s,
                                         const DecimalSeparator& separator) {
    const std::vector<Step>& steps = solved.steps;
    const Words n(problem, separator);
    const auto number = [&](const std::optional<Extended>& value) { return FormatNumber(*value, separator); };
    std::vector<std::string> lines{"ХОД РЕШЕНИЯ", "Случай: " + Case(problem) + "."};
    // A rate must come with a price, since both are dereferenced here.
    if (problem.rate) {
        // The product i·c is h before its conversion to the demand's period, so holdingGiven is
        // shown when there is one: i = 0,2 and c = 50 make 10 here, and the converted h follows in
        // the next line.
        lines.push_back("h = i·c = " + number(problem.rate) + "·" + number(problem.price) + " = " +
                        number(problem.holdingGiven ? problem.holdingGiven : std::optional(problem.holding)));
    }
    if (problem.holdingGiven) {
        lines.push_back(std::string(problem.shortage ? "h и p переведены" : "h переведено") + " в период спроса (" +
                        n.Per() + "): h = " + number(problem.holding) +
                        (problem.shortage ? ", p = " + number(problem.shortage) : std::string()));
    }
    // With one day in the period N is left out of the formulas and needs no explaining. tp is
    // named for production alone, the case that has this step.
    if (problem.units.daysPerPeriod != 1) {
        const std::string days = std::to_string(problem.units.daysPerPeriod);
        lines.push_back("N = " + days + " " + std::string(Agreeing(days, kWorkingDays)) +
                        " в периоде: " + (problem.production ? "t0, tp и Le" : "t0 и Le") + " - в днях, как L");
    }
    // Collected in full before any formula is filled in. The problem's data are added to the
    // steps' values, because formulas mix both, as K·D/y does.
    StepValues values;
    for (const Step& step : steps) {
        if (!step.value) continue;
        values.emplace_back(step.definition.symbol, *step.value);
    }
    values.insert(values.end(), solved.data.begin(), solved.data.end());
    for (const Step& step : steps) {
        if (!step.value) continue;
        const std::string filled = FilledExpression(step.definition, values, separator);
        std::string line = Formula(step.definition);
        const std::string value = FormatNumber(Extended(*step.value), separator);
        // A step that is another's value (Imax = y) has no numbers to put in: its value once.
        const bool alone = step.definition.uses.size() == 1 && step.definition.expression == step.definition.uses[0];
        // The filled form is added when it tells something new: for k with D = 100 and a = 400 it
        // puts 1 − 100/400 before 0,75. One equal to the formula or to the result would repeat it.
        if (filled != step.definition.expression && filled != value && !alone) line += " = " + filled;
        line += " = " + value;
        if (!step.definition.unit.empty()) line += " " + step.definition.unit;
        lines.push_back(line + " - " + step.definition.name);
    }
    // Why R is what its step says, in the case's own words and formula.
    const std::string reorder = Formula(steps.back().definition);
    // The net stock at the moment a delivery arrives or a run begins, the level from which both
    // explanations below reckon R.
    const std::string low = problem.shortage ? "−w" : "0";
    const std::string net = problem.shortage ? "чистый запас (запас минус невыполненные заказы)" : "запас";
    lines.push_back("Точка заказа R - " + net + ", при котором делается заказ:");
    // The words follow s, while the formula was fixed in EoqSolvedSteps, so s and solved must come
    // from the same problem to agree.
    lines.push_back(s.orderDuringRun ? "за Le до начала следующей партии идёт выпуск текущей, и запас растёт от " +
                                           low + " со скоростью a − D, поэтому " + reorder + "."
                                     : "за Le до поступления заказа запас убывает со скоростью D до " + low +
                                           ", поэтому " + reorder + ".");
    return lines;
}

std::vector<EoqCaption> EoqCaptions(const ProblemUnits& units) {
    const ScheduleCaptions shared = CaptionsOf(units);
    const std::string unit = UnitText(units), money = units.Money();
    // The loss from shortage is priced over the holding's period, which can differ from the
    // demand's; the production rate below is captioned with the demand's own.
    const std::string one = "1 " + unit + " " + std::string(PerPeriod(units.HoldingPeriod()));
    return {{"D", shared.demand},
            {"K", "Затраты на заказ (запуск партии) K, " + money},
            {"h", shared.holding},
            {"p", "Потери от дефицита " + one + " p, " + money},
            {"a", "Темп производства a, " + unit + " " + std::string(PerPeriod(units.period)) + " (больше D)"},
            {"L", "Срок выполнения заказа L, дней"},
            {"c", "Цена 1 " + unit + " c, " + money},
            {"i", shared.rate + " (0,2 или 20%)"}};
}

}  // namespace tarvel
