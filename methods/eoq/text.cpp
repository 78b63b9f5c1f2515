// The EOQ family's answer and working as the program writes them, in the
// problem's own words and units; computes nothing.
#include <string>

#include "methods/eoq/eoq.h"
#include "report/schedule_report.h"

namespace tarvel {

namespace {

class Words {
public:
    Words(const EoqProblem& problem, const DecimalSeparator& separator)
        : problem_(problem), separator_(separator), unit_(UnitText(problem.units)) {}

    // A number as the answer prints it (to the decimals asked for).
    std::string operator()(double value) const {
        return ShownNumber(FormatNumber(Extended(value), separator_), problem_.digits, separator_);
    }
    // ... with the unit of the item after it.
    std::string Items(double value) const { return (*this)(value) + " " + unit_; }
    std::string Money(double value) const { return (*this)(value) + " " + problem_.units.Money(); }
    // A time in days: "10 сут.", or working days of a longer period with the period's own.
    std::string Time(double periods, double days) const {
        if (problem_.units.period == Period::Day) return (*this)(days) + " сут.";
        // A fraction of the period, its noun's genitive: "0,25 года".
        constexpr std::string_view kOf[] = {"суток", "недели", "месяца", "квартала", "года"};
        return (*this)(days) + " раб. дн. (" + (*this)(periods) + " " +
               std::string(kOf[static_cast<std::size_t>(problem_.units.period)]) + ")";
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
    if (s.orderDuringRun) {
        return Ended("заказ на следующую партию делается во время выпуска текущей, когда запас поднимается до R = " +
                     n.Items(s.reorderPoint));
    }
    if (s.reorderPoint < 0) {
        return "заказ делается, когда дефицит достигает " + n.Items(-s.reorderPoint) +
               " (чистый запас R = " + n.Items(s.reorderPoint) + ").";
    }
    return Ended("заказ делается, когда чистый запас понижается до R = " + n.Items(s.reorderPoint));
}

}  // namespace

std::vector<std::string> EoqAnswerLines(const EoqProblem& problem, const EoqSolution& s,
                                        const DecimalSeparator& separator) {
    const Words n(problem, separator);
    std::vector<std::string> lines;
    lines.push_back(std::string(problem.production ? "Оптимальный размер партии" : "Оптимальный размер заказа") +
                    " y* = " + n.Items(s.quantity) + ";");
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
    if (problem.rate) {
        lines.push_back("h = i·c = " + number(problem.rate) + "·" + number(problem.price) + " = " +
                        number(problem.holdingGiven ? problem.holdingGiven : std::optional(problem.holding)));
    }
    if (problem.holdingGiven) {
        lines.push_back("h и p переведены в период спроса (" + n.Per() + "): h = " + number(problem.holding) +
                        (problem.shortage ? ", p = " + number(problem.shortage) : std::string()));
    }
    if (problem.units.daysPerPeriod != 1) {
        lines.push_back("N = " + std::to_string(problem.units.daysPerPeriod) +
                        " рабочих дней в периоде: t0, tp и Le - в днях, как L");
    }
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
        if (filled != step.definition.expression && filled != value) line += " = " + filled;
        line += " = " + value;
        if (!step.definition.unit.empty()) line += " " + step.definition.unit;
        lines.push_back(line + " - " + step.definition.name);
    }
    lines.push_back("Точка заказа R - чистый запас (запас минус невыполненные заказы), при котором делается заказ:");
    lines.push_back(s.orderDuringRun
                        ? "за Le до начала следующей партии идёт выпуск текущей, и запас растёт от −w со скоростью "
                          "a − D, поэтому R = (a − D)·(t0 − Le) − w."
                        : "за Le до поступления заказа запас убывает со скоростью D до −w (0 без дефицита), "
                          "поэтому R = D·Le − w.");
    return lines;
}

}  // namespace tarvel
