#include "classwork/check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "classwork/variants.h"
#include "classwork/written.h"
#include "methods/exercise_run.h"
#include "model/utf8.h"
#include "report/report.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

bool IsApart(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';' || c == ','; }

// The signs a step's symbol and its number stand apart by: "=", and the
// approximately sign a student writes for a rounded value ("Q≈26,18").
constexpr std::string_view kEquals[] = {"=", "≈", "~"};

// Where a step begins at `at`: a symbol after the text's start or a
// separator, then "=" or "≈" (spaces allowed around it). The symbol's end
// and the value's start.
std::optional<std::pair<std::size_t, std::size_t>> StepStart(std::string_view text, std::size_t at) {
    if (at > 0 && !IsApart(text[at - 1])) return std::nullopt;
    if (at >= text.size() || !IsSymbolCharacter(text[at]) || (text[at] >= '0' && text[at] <= '9')) return std::nullopt;
    std::size_t end = at;
    while (end < text.size() && IsSymbolCharacter(text[end])) ++end;
    std::size_t equals = end;
    while (equals < text.size() && text[equals] == ' ') ++equals;
    for (std::string_view sign : kEquals) {
        if (text.substr(equals, sign.size()) == sign) return std::pair{end, equals + sign.size()};
    }
    return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsApart(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsApart(text.front())) text.remove_prefix(1);
    return text;
}

std::string SymbolsInWords(const std::vector<StepDefinition>& definitions) {
    std::string words;
    for (const StepDefinition& definition : definitions) words += (words.empty() ? "" : ", ") + definition.symbol;
    return words;
}

const Step* StepOf(const std::vector<Step>& steps, std::string_view symbol) {
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const Step& step) { return step.definition.symbol == symbol; });
    return found == steps.end() ? nullptr : &*found;
}

// The student's own wrong steps this one rests on, in the working's order:
// each of its uses they gave and got wrong, and beneath each they did not
// give, the same.
std::vector<std::string> WrongBeneath(const StepDefinition& definition, const std::vector<Step>& model,
                                      const StepValues& given);

StepValues Slips(const Exercise& exercise, const DecimalSeparator& separator, const std::vector<Step>& model,
                 const StepValues& given);

// The decimals a step is asked to: the hundredth, or none.
int DecimalsOf(const StepDefinition& definition) { return definition.rule == StepRule::Whole ? 0 : 2; }

// Whether a value is the step's: to the hundredth, or the whole number.
bool Agrees(const StepDefinition& definition, double value, double right) {
    return IsRightAnswer(value, right, DecimalsOf(definition));
}

std::optional<double> Times(std::optional<double> a, double b) {
    if (!a) return std::nullopt;
    return *a * b;
}

constexpr MistakeRule kWindowMistakes[] = {
    {"ym", false, "без множителя 2 под корнем: √(K·D/h)",
     [](const At& at, const std::string&) { return Times(at("ym"), 1 / std::sqrt(2.0)); }},
    {"ym", false, "не извлечён корень: 2·K·D/h",
     [](const At& at, const std::string&) { return Times(at("ym"), at("ym").value_or(0)); }},
    {"TCU1", false, "TCU1 по цене c2, а не c1",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto tcu1 = at("TCU1"), c1 = at("c1"), c2 = at("c2"), d = at("D");
         if (!tcu1 || !c1 || !c2 || !d) return std::nullopt;
         return *tcu1 - (*c1 - *c2) * *d;
     }},
    {"TCU1", false, "TCU1 без стоимости покупки c1·D",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto tcu1 = at("TCU1"), c1 = at("c1"), d = at("D");
         if (!tcu1 || !c1 || !d) return std::nullopt;
         return *tcu1 - *c1 * *d;
     }},
    {"Q", false, "взят меньший корень",
     [](const At& at, const std::string&) -> std::optional<double> {
         // The roots' product is the constant term 2·K·D/h.
         const auto q = at("Q"), d = at("D"), k = at("K"), h = at("h");
         if (!q || !d || !k || !h) return std::nullopt;
         return 2 * *k * *d / *h / *q;
     }},
    {"zone", false, "зоны 1 и 3 перепутаны",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto zone = at("zone");
         if (!zone || *zone == 2) return std::nullopt;
         return 4 - *zone;
     }},
    {"y", false, "взят ym, хотя q в зоне 2: заказывают q",
     [](const At& at, const std::string&) { return at("zone") == 2.0 ? at("ym") : std::nullopt; }},
    {"y", false, "взят порог q, хотя q в зоне 1: заказывают ym",
     [](const At& at, const std::string&) { return at("zone") == 1.0 ? at("q") : std::nullopt; }},
    {"y", false, "взят порог q, хотя q в зоне 3: заказывают ym",
     [](const At& at, const std::string&) { return at("zone") == 3.0 ? at("q") : std::nullopt; }},
    {"t", false, "t не округлено до целых суток",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), r = at("R"), d = at("D");
         if (!y || !r || !d) return std::nullopt;
         return (*y - *r) / *d;
     }},
    {"t", false, "t = y/D: не вычтен запас R",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), d = at("D");
         if (!y || !d) return std::nullopt;
         return std::nearbyint(*y / *d);
     }},
};

// A tier's EOQ on a holding cost `h`: √(2·(K + Fj)·D/h).
std::optional<double> EconomicQuantity(const At& at, const std::string& j, std::optional<double> h) {
    const auto k = at("K"), f = at("F" + j), d = at("D");
    if (!h || !k || !f || !d || *h <= 0) return std::nullopt;
    return std::sqrt(2 * (*k + *f) * *d / *h);
}

// The data's name for what h (or i) as the problem states it for its own
// period is, over the one converted into the demand's (12 for an annual
// rate in a monthly problem); none where the two periods are one.
constexpr std::string_view kUnconvertedFactor = "holding's own period";

// A tier's holding left in its own period: i·c# or h, times that factor.
std::optional<double> UnconvertedHolding(const At& at, const std::string& j) {
    const auto factor = at(kUnconvertedFactor);
    if (!factor) return std::nullopt;
    if (const auto i = at("i")) return Times(at("c" + j), *i * *factor);
    return Times(at("h" + j), *factor);
}

constexpr MistakeRule kScheduleMistakes[] = {
    {"EOQ", true, "без множителя 2 под корнем",
     [](const At& at, const std::string& j) { return Times(at("EOQ" + j), 1 / std::sqrt(2.0)); }},
    {"h", true, "h# = i: доля хранения не умножена на цену c#",
     [](const At& at, const std::string&) { return at("i"); }},
    {"EOQ", true, "EOQ# с h = i: доля хранения не умножена на цену c#",
     [](const At& at, const std::string& j) { return EconomicQuantity(at, j, at("i")); }},
    {"h", true, kUnconvertedHolding,
     [](const At& at, const std::string& j) { return at("i") ? UnconvertedHolding(at, j) : std::nullopt; }},
    {"EOQ", true, kUnconvertedHolding,
     [](const At& at, const std::string& j) { return EconomicQuantity(at, j, UnconvertedHolding(at, j)); }},
    {"EOQ", true, "хранение по цене первой ступени, без скидки",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto i = at("i"), c1 = at("c1");
         if (j == "1" || !i || !c1) return std::nullopt;
         return EconomicQuantity(at, j, *i * *c1);
     }},
    {"q", true, "взят EOQ#, хотя он ниже начала ступени b#",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto eoq = at("EOQ" + j), from = at("b" + j);
         return eoq && from && *eoq < *from ? eoq : std::nullopt;
     }},
    {"q", true, "взято начало ступени b#, хотя EOQ# в ней",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto eoq = at("EOQ" + j), from = at("b" + j);
         return eoq && from && *eoq >= *from ? from : std::nullopt;
     }},
    {"cost", true, "без стоимости покупки c#·D",
     [](const At& at, const std::string& j) -> std::optional<double> {
         const auto cost = at("cost" + j), c = at("c" + j), d = at("D");
         if (!cost || !c || !d) return std::nullopt;
         return *cost - *c * *d;
     }},
    {"c", false, "взята средняя цена заказа, а не цена ступени",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto j = at("j"), y = at("y");
         if (!j || !y || *y <= 0) return std::nullopt;
         const std::string tier = std::to_string(static_cast<int>(*j));
         const auto c = at("c" + tier), f = at("F" + tier);
         if (!c || !f || *f == 0) return std::nullopt;
         return *c + *f / *y;
     }},
    {"t0", false, "t0 = D/y: дробь перевёрнута",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), d = at("D");
         if (!y || !d || *y == 0 || at("N") != 1.0) return std::nullopt;
         return *d / *y;
     }},
    {"t0", false, "t0 = y/D оставлено в долях периода, а не в рабочих днях",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto y = at("y"), d = at("D");
         if (!y || !d || *d == 0 || at("N") == 1.0) return std::nullopt;
         return *y / *d;
     }},
    {"n", false, "n = 0: не учтены заказы в пути (L ≥ t0)",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto l = at("L"), t0 = at("t0");
         if (!l || !t0 || !(*t0 > 0) || *l < *t0) return std::nullopt;
         return 0.0;
     }},
    {"Le", false, "Le = L: заказы в пути не учтены", [](const At& at, const std::string&) { return at("L"); }},
    {"R", false, "R = D·L: не учтены заказы в пути",
     [](const At& at, const std::string&) -> std::optional<double> {
         const auto d = at("D"), l = at("L"), n = at("N");
         if (!d || !l || !n) return std::nullopt;
         return *d * *l / *n;
     }},
};

// The student's numbers that later steps are computed on: in the working's
// order, each that is not what the steps before it give (their slips, and
// what follows from them); a number that only rounds the step's value is
// left out, so that its rounding is not carried on.
StepValues Slips(const Exercise& exercise, const DecimalSeparator& separator, const std::vector<Step>& model,
                 const StepValues& given) {
    StepValues slips;
    for (const Step& step : model) {
        const std::optional<double> theirs = ValueOf(given, step.definition.symbol);
        if (!theirs) continue;
        const std::vector<Step> onSlips = ExerciseSteps(exercise, separator, slips);
        const Step* own = StepOf(onSlips, step.definition.symbol);
        if (!own || !own->value || !Agrees(step.definition, *theirs, *own->value))
            slips.emplace_back(step.definition.symbol, *theirs);
    }
    return slips;
}

std::vector<std::string> WrongBeneath(const StepDefinition& definition, const std::vector<Step>& model,
                                      const StepValues& given) {
    std::set<std::string> wrong, seen;
    std::vector<std::string> open(definition.uses.begin(), definition.uses.end());
    while (!open.empty()) {
        const std::string use = open.back();
        open.pop_back();
        if (!seen.insert(use).second) continue;
        const Step* right = StepOf(model, use);
        if (!right) continue;
        if (const std::optional<double> theirs = ValueOf(given, use)) {
            if (right->value && !Agrees(right->definition, *theirs, *right->value)) wrong.insert(use);
        } else {
            open.insert(open.end(), right->definition.uses.begin(), right->definition.uses.end());
        }
    }
    std::vector<std::string> ordered;
    for (const Step& step : model) {
        if (wrong.count(step.definition.symbol)) ordered.push_back(step.definition.symbol);
    }
    return ordered;
}

std::string Written(double value, const DecimalSeparator& separator) { return FormatNumber(value, separator); }

}  // namespace

WrittenSteps ReadWrittenSteps(std::string_view text, const std::vector<StepDefinition>& definitions) {
    WrittenSteps read;
    // Each step's symbol and where its number begins, as the text is read
    // on: a step's number runs to the next step's symbol, the last one's to
    // the text's end.
    std::optional<std::pair<std::string_view, std::size_t>> open;
    std::size_t first = text.size();
    const auto close = [&](std::size_t end) {
        if (!open || !read.problem.empty()) return;
        const std::string_view name = open->first;
        const std::size_t from = open->second;
        const auto definition = std::find_if(definitions.begin(), definitions.end(),
                                             [&](const StepDefinition& s) { return Folded(s.symbol) == Folded(name); });
        if (definition == definitions.end()) {
            read.unknown.push_back("нет шага " + Quoted(name) + ", он не проверен: шаги - " +
                                   SymbolsInWords(definitions));
        } else if (std::any_of(read.steps.begin(), read.steps.end(),
                               [&](const WrittenStep& s) { return s.symbol == definition->symbol; })) {
            read.problem = "шаг " + definition->symbol + " дан дважды";
        } else {
            read.steps.push_back({definition->symbol, std::string(Trimmed(text.substr(from, end - from)))});
        }
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto start = StepStart(text, at);
        if (!start) continue;
        close(at);
        if (!open) first = at;
        open = std::pair{text.substr(at, start->first - at), start->second};
        at = start->second - 1;
    }
    close(text.size());
    if (!open) {
        read.problem = "нет ни одного шага: шаг - ИМЯ=ЧИСЛО, например ym=559,02; шаги - " + SymbolsInWords(definitions);
    } else if (!Trimmed(text.substr(0, first)).empty()) {
        read.problem = "шаг - ИМЯ=ЧИСЛО, а не " + Quoted(Trimmed(text.substr(0, first)));
    }
    if (!read.problem.empty()) read.steps.clear();
    return read;
}

namespace {

// The exercise's schedule read, where it has one (an unreadable one: none).
std::optional<ScheduleProblem> ProblemOf(const ExerciseRun& run, const Exercise& exercise,
                                         const DecimalSeparator& separator) {
    std::optional<ScheduleProblem> problem;
    DisplayedError([&] { problem = ReadScheduleProblem(ScheduleTextsOf(run.window, *exercise.schedule), separator); });
    return problem;
}

// The numbers the formulas name besides the steps.
StepValues ExerciseData(const Exercise& exercise, const DecimalSeparator& separator) {
    const ExerciseRun run = RunExercise(separator, exercise);
    if (!exercise.schedule) return WindowData(run.window.Inputs(), separator);
    const std::optional<ScheduleProblem> problem = ProblemOf(run, exercise, separator);
    if (!problem) return {};
    StepValues data = ScheduleData(*problem);
    if (problem->holding.given) {
        data.emplace_back(kUnconvertedFactor, static_cast<double>(PeriodsPerYear(problem->units.period)) /
                                                  PeriodsPerYear(problem->units.HoldingPeriod()));
    }
    return data;
}

}  // namespace

std::vector<Step> ExerciseSteps(const Exercise& exercise, const DecimalSeparator& separator,
                                const StepValues& assumed) {
    const ExerciseRun run = RunExercise(separator, exercise);
    if (!exercise.schedule) return WindowSteps(run.window.Inputs(), separator, assumed);
    const std::optional<ScheduleProblem> problem = ProblemOf(run, exercise, separator);
    return problem ? ScheduleSteps(*problem, assumed) : std::vector<Step>{};
}

namespace {

// What a student's steps are judged against: the model's steps, the
// student's numbers, the steps computed on them, and both worlds' values
// (each step's and the data's) for the mistakes and the hints.
struct Judging {
    std::vector<Step> model, carried, carriedAsWritten;
    StepValues given, world, modelWorld;
    std::span<const MistakeRule> mistakes;
    std::vector<WrongValue> catalogue;                       // the asked steps' mistakes, by their symbols
    std::map<std::string, WrittenNumber, std::less<>> read;  // the student's numbers, each read once
};

StepValues WorldOf(const std::vector<Step>& steps, const StepValues& given, const StepValues& data) {
    StepValues world = given;
    for (const Step& step : steps) {
        if (step.value && !ValueOf(given, step.definition.symbol))
            world.emplace_back(step.definition.symbol, *step.value);
    }
    world.insert(world.end(), data.begin(), data.end());
    return world;
}

At ValueIn(const StepValues& values) {
    return [&values](std::string_view symbol) { return ValueOf(values, symbol); };
}

// Of `mistakes`, the names of those a value meets at the step.
std::vector<std::string> NamesMet(const StepDefinition& definition, const std::vector<StepMistake>& mistakes,
                                  double value) {
    std::vector<std::string> met;
    for (const StepMistake& m : mistakes) {
        // By the step's own rule, whatever the digits the student wrote.
        if (MeetsMistake(value, m.value, DecimalsOf(definition)) &&
            std::find(met.begin(), met.end(), m.name) == met.end())
            met.push_back(m.name);
    }
    return met;
}

// Whether a value written to fewer decimals than the step asks is `right`
// rounded so ("559" for 559,02): as the grading says it.
bool RoundedCoarser(const StepDefinition& definition, const WrittenNumber& number, std::optional<double> right) {
    if (definition.rule != StepRule::Hundredths || number.decimals >= 2 || !right) return false;
    return Within(number.value, *right, HalfLastDecimal(number.decimals));
}

// The mistakes a value meets on the student's own numbers and on the
// model's (the rules, then the grading's catalogue); where the step rests
// on some wrong numbers of the student's (`onTheirs`), the model's only if
// theirs meet none.
std::vector<std::string> MistakesMet(const Step& step, double value, const Judging& judging, bool onTheirs) {
    const std::string& symbol = step.definition.symbol;
    std::vector<StepMistake> theirs = MistakesAt(judging.mistakes, symbol, ValueIn(judging.world));
    if (onTheirs) {
        std::vector<std::string> met = NamesMet(step.definition, theirs, value);
        if (!met.empty()) return met;
        theirs.clear();
    }
    std::vector<StepMistake> model = MistakesAt(judging.mistakes, symbol, ValueIn(judging.modelWorld));
    model.insert(model.begin(), theirs.begin(), theirs.end());
    for (const WrongValue& wrong : judging.catalogue) {
        if (wrong.number == symbol) model.push_back({wrong.name, wrong.value});
    }
    return NamesMet(step.definition, model, value);
}

std::string Listed(const std::vector<std::string>& parts, std::string_view apart) {
    std::string listed;
    for (const std::string& part : parts) listed += (listed.empty() ? "" : std::string(apart)) + part;
    return listed;
}

// The verdict's words.
std::string VerdictText(const StepVerdict& verdict, const Step& step, const StepValues& given,
                        const DecimalSeparator& separator) {
    switch (verdict.kind) {
        case VerdictKind::Right:
            return "верно";
        case VerdictKind::RightOnYours: {
            std::vector<std::string> yours;
            for (const std::string& use : verdict.yours)
                yours.push_back(use + " = " + Written(*ValueOf(given, use), separator));
            return (verdict.yours.size() == 1 ? "верно при вашем " : "верно при ваших ") + Listed(yours, ", ");
        }
        case VerdictKind::Mistake:
            return "неверно: " + Listed(verdict.mistakes, "; ");
        case VerdictKind::Wrong:
            return step.value ? "неверно" : "неверно (" + step.error.value_or("") + ")";
        case VerdictKind::Blank:
            return "";
        case VerdictKind::Unread:
            break;
    }
    return verdict.written.empty() ? "нет числа" : "не прочитано: " + Quoted(verdict.written) + " - не число";
}

// The hint: the step's formula, then with the student's numbers put in
// where it names any and every step it names has a number (a tier without a
// candidate has no cost: numbers beside its symbol would read as a slip).
std::string HintOf(const StepDefinition& definition, const Judging& judging, const DecimalSeparator& separator) {
    std::vector<std::string> unfilled;
    const std::string filled = FilledExpression(definition, judging.world, separator, &unfilled);
    const bool stepLeft = std::any_of(unfilled.begin(), unfilled.end(), [&](const std::string& word) {
        return word != definition.symbol && StepOf(judging.model, word) != nullptr;
    });
    const bool numbers = filled != definition.expression && !stepLeft;
    return Formula(definition) + (numbers ? "; с вашими числами: " + definition.symbol + " = " + filled : "");
}

// A number's verdict: right on the model's numbers, right on the student's
// own (on the model's where none of those it rests on is wrong), a typical
// mistake, rounded more coarsely than the step asks, or wrong.
void JudgeNumber(StepVerdict& verdict, const Step& step, const WrittenNumber& number, const Judging& judging) {
    verdict.value = number.value;
    verdict.yours = WrongBeneath(step.definition, judging.model, judging.given);
    // Right on their own numbers: on their slips, or on every number as
    // they wrote it (a rounded one carried on).
    const auto own = [&](const std::vector<Step>& steps) {
        const Step* found = StepOf(steps, step.definition.symbol);
        return found ? found->value : std::nullopt;
    };
    const auto onTheirs = [&](const std::vector<Step>& steps) {
        const std::optional<double> value = own(steps);
        return value && Agrees(step.definition, number.value, *value);
    };
    if (step.value && Agrees(step.definition, number.value, *step.value)) {
        verdict.kind = VerdictKind::Right;
    } else if (onTheirs(judging.carried) || onTheirs(judging.carriedAsWritten)) {
        verdict.kind = verdict.yours.empty() ? VerdictKind::Right : VerdictKind::RightOnYours;
    } else {
        verdict.mistakes = MistakesMet(step, number.value, judging, !verdict.yours.empty());
        if (verdict.mistakes.empty() && (RoundedCoarser(step.definition, number, step.value) ||
                                         RoundedCoarser(step.definition, number, own(judging.carried))))
            verdict.mistakes.push_back("округлено грубее, чем до 0,01");
        verdict.kind = verdict.mistakes.empty() ? VerdictKind::Wrong : VerdictKind::Mistake;
    }
}

// A step judged: `written` (none: a step not written, Blank).
StepVerdict Judge(const Step& step, const WrittenStep* written, const Judging& judging,
                  const DecimalSeparator& separator, const CheckOptions& options) {
    StepVerdict verdict;
    verdict.definition = step.definition;
    verdict.written = written ? written->text : "";
    verdict.hint = HintOf(step.definition, judging, separator);
    const auto read = judging.read.find(step.definition.symbol);
    if (!written) {
        verdict.kind = VerdictKind::Blank;
    } else if (read == judging.read.end()) {
        verdict.kind = VerdictKind::Unread;
    } else {
        JudgeNumber(verdict, step, read->second, judging);
    }
    verdict.text = VerdictText(verdict, step, judging.given, separator);
    const bool asked = options.reveal || std::find(options.revealed.begin(), options.revealed.end(),
                                                   step.definition.symbol) != options.revealed.end();
    if (asked && verdict.kind != VerdictKind::Right && step.value) verdict.shown = Written(*step.value, separator);
    return verdict;
}

}  // namespace

std::vector<StepVerdict> CheckSteps(const Exercise& exercise, const DecimalSeparator& separator,
                                    const std::vector<WrittenStep>& written, const CheckOptions& options) {
    Judging judging;
    judging.model = ExerciseSteps(exercise, separator);
    judging.mistakes = exercise.schedule ? std::span<const MistakeRule>(kScheduleMistakes)
                                         : std::span<const MistakeRule>(kWindowMistakes);
    judging.catalogue = MistakesOf(exercise, separator);
    for (const WrittenStep& step : written) {
        const Step* definition = StepOf(judging.model, step.symbol);
        if (const auto number = ReadWrittenNumber(step.text, definition ? definition->definition.unit : "")) {
            judging.read.emplace(step.symbol, *number);
            judging.given.emplace_back(step.symbol, number->value);
        }
    }
    judging.carried = ExerciseSteps(exercise, separator, Slips(exercise, separator, judging.model, judging.given));
    judging.carriedAsWritten = ExerciseSteps(exercise, separator, judging.given);
    const StepValues data = ExerciseData(exercise, separator);
    judging.world = WorldOf(judging.carried, judging.given, data);
    judging.modelWorld = WorldOf(judging.model, {}, data);

    std::vector<StepVerdict> verdicts;
    for (const Step& step : judging.model) {
        const auto at = std::find_if(written.begin(), written.end(),
                                     [&](const WrittenStep& w) { return w.symbol == step.definition.symbol; });
        if (at != written.end()) {
            verdicts.push_back(Judge(step, &*at, judging, separator, options));
        } else if (options.everyStep) {
            verdicts.push_back(Judge(step, nullptr, judging, separator, options));
        }
    }
    return verdicts;
}

std::optional<std::vector<std::string>> RightOnTheirOwn(const Exercise& exercise, const DecimalSeparator& separator,
                                                        const StepValues& given, std::string_view symbol,
                                                        double value) {
    const std::vector<Step> model = ExerciseSteps(exercise, separator);
    const Step* step = StepOf(model, symbol);
    if (!step || (step->value && Agrees(step->definition, value, *step->value))) return std::nullopt;
    StepValues others;
    for (const auto& g : given) {
        if (g.first != symbol) others.push_back(g);
    }
    const auto onTheirs = [&](const StepValues& assumed) {
        const std::vector<Step> carried = ExerciseSteps(exercise, separator, assumed);
        const Step* own = StepOf(carried, symbol);
        return own && own->value && Agrees(step->definition, value, *own->value);
    };
    if (!onTheirs(Slips(exercise, separator, model, others)) && !onTheirs(others)) return std::nullopt;
    std::vector<std::string> wrong = WrongBeneath(step->definition, model, others);
    if (wrong.empty()) return std::nullopt;
    return wrong;
}

std::string_view VerdictName(VerdictKind kind) {
    static constexpr std::string_view kNames[] = {"right", "rightOnYours", "mistake", "wrong", "unread", "blank"};
    return kNames[static_cast<std::size_t>(kind)];
}

std::string VerdictLine(const StepVerdict& verdict) {
    std::string line = verdict.definition.symbol + " = " + verdict.written + ": " + verdict.text;
    if (verdict.shown) line += " (показано: " + verdict.definition.symbol + " = " + *verdict.shown + ")";
    return line;
}

}  // namespace tarvel
