#include "classwork/check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "classwork/variants.h"
#include "classwork/written.h"
#include "methods/method.h"
#include "methods/solved.h"
#include "model/utf8.h"
#include "report/report.h"
#include "tables/csv.h"

namespace tarvel {

namespace {

const Step* StepOf(const std::vector<Step>& steps, std::string_view symbol) {
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const Step& step) { return step.definition.symbol == symbol; });
    return found == steps.end() ? nullptr : &*found;
}

// The steps' values on some numbers, in the model's steps' order.
using Values = std::vector<std::optional<double>>;

// The value of `symbol`'s step among `values` (in the order of `steps`).
std::optional<double> ValueAt(const std::vector<Step>& steps, const Values& values, std::string_view symbol) {
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const Step& step) { return step.definition.symbol == symbol; });
    const auto k = static_cast<std::size_t>(found - steps.begin());
    return k < values.size() ? values[k] : std::nullopt;
}

Values ValuesOf(const std::vector<Step>& steps) {
    Values values;
    values.reserve(steps.size());
    for (const Step& step : steps) values.push_back(step.value);
    return values;
}

// The student's own wrong steps this one rests on, in the working's order:
// each of its uses they gave and got wrong, and beneath each they did not
// give, the same.
std::vector<std::string> WrongBeneath(const StepDefinition& definition, const std::vector<Step>& model,
                                      const StepValues& given);

// The decimals a step is asked to: the hundredth, or none.
int DecimalsOf(const StepDefinition& definition) { return definition.rule == StepRule::Whole ? 0 : 2; }

// Whether a value is the step's: to the hundredth, or the whole number.
bool Agrees(const StepDefinition& definition, double value, double right) {
    return IsRightAnswer(value, right, DecimalsOf(definition));
}

// The student's numbers that later steps are computed on: in the working's
// order, each that is not what the steps before it give (their slips, and
// what follows from them); a number that only rounds the step's value is
// left out, so that its rounding is not carried on.
StepValues Slips(const SolvedSteps& solved, const StepValues& given, Values& onSlips) {
    StepValues slips;
    // The steps' values on the slips so far: the model's until the first,
    // computed again once after each slip (where the method computes one
    // step alone, only the steps the student gave, and all at the end).
    onSlips = ValuesOf(solved.steps);
    bool stale = false;
    for (std::size_t k = 0; k < solved.steps.size(); ++k) {
        const Step& step = solved.steps[k];
        const std::optional<double> theirs = ValueOf(given, step.definition.symbol);
        if (!theirs) continue;
        if (stale && !solved.valueOn) {
            onSlips = solved.ValuesOn(slips);
            stale = false;
        }
        const std::optional<double> own =
            !stale ? (k < onSlips.size() ? onSlips[k] : std::nullopt) : solved.ValueOn(slips, k);
        if (!own || !Agrees(step.definition, *theirs, *own)) {
            slips.emplace_back(step.definition.symbol, *theirs);
            stale = true;
        }
    }
    if (stale) onSlips = solved.ValuesOn(slips);
    return slips;
}

// The steps on the student's numbers as written: those on the slips where
// every number is one.
Values StepsAsWritten(const SolvedSteps& solved, const StepValues& given, const StepValues& slips,
                      const Values& onSlips) {
    return given == slips ? onSlips : solved.ValuesOn(given);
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

// What a student's steps are judged against: the model's steps, the
// student's numbers, the steps computed on them, and both worlds' values
// (each step's and the data's) for the mistakes and the hints.
struct Judging {
    const SolvedSteps* solved = nullptr;
    std::vector<Step> model;
    Values carried;  // the steps' values on the student's slips
    StepValues given, slips, world, modelWorld;
    std::span<const MistakeRule> mistakes;
    std::vector<WrongValue> catalogue;                       // the asked steps' mistakes, by their symbols
    std::map<std::string, WrittenNumber, std::less<>> read;  // the student's numbers, each read once

    // The steps on every number as written, computed where a step first
    // needs them (a step right on the model's numbers does not).
    const Values& CarriedAsWritten() const {
        if (!carriedAsWritten) carriedAsWritten = StepsAsWritten(*solved, given, slips, carried);
        return *carriedAsWritten;
    }

private:
    mutable std::optional<Values> carriedAsWritten;
};

StepValues WorldOf(const std::vector<Step>& steps, const Values& values, const StepValues& given,
                   const StepValues& data) {
    StepValues world = given;
    for (std::size_t k = 0; k < steps.size() && k < values.size(); ++k) {
        const std::string& symbol = steps[k].definition.symbol;
        if (values[k] && !ValueOf(given, symbol)) world.emplace_back(symbol, *values[k]);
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
        case VerdictKind::Unclear:  // the grading's alone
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
    const auto own = [&](const Values& values) { return ValueAt(judging.model, values, step.definition.symbol); };
    const auto onTheirs = [&](const Values& values) {
        const std::optional<double> value = own(values);
        return value && Agrees(step.definition, number.value, *value);
    };
    if (step.value && Agrees(step.definition, number.value, *step.value)) {
        verdict.kind = VerdictKind::Right;
    } else if (onTheirs(judging.carried) || onTheirs(judging.CarriedAsWritten())) {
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
    if (options.hints) verdict.hint = HintOf(step.definition, judging, separator);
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

std::vector<Step> ExerciseSteps(const Exercise& exercise, const DecimalSeparator& separator,
                                const StepValues& assumed) {
    const SolvedSteps solved = SolvedStepsOf(exercise, separator);
    return assumed.empty() ? solved.steps : solved.stepsOn(assumed);
}

std::vector<StepVerdict> CheckSteps(const SolvedSteps& solved, const std::vector<WrittenStep>& written,
                                    const CheckOptions& options, const DecimalSeparator& separator) {
    Judging judging;
    judging.model = solved.steps;
    judging.mistakes = solved.mistakeRules;
    judging.catalogue = solved.wrongValues;
    for (const WrittenStep& step : written) {
        const Step* definition = StepOf(judging.model, step.symbol);
        if (const auto number = ReadWrittenNumber(step.text, definition ? definition->definition.unit : "")) {
            judging.read.emplace(step.symbol, *number);
            judging.given.emplace_back(step.symbol, number->value);
        }
    }
    judging.solved = &solved;
    judging.slips = Slips(solved, judging.given, judging.carried);
    judging.world = WorldOf(judging.model, judging.carried, judging.given, solved.data);
    judging.modelWorld = WorldOf(judging.model, ValuesOf(judging.model), {}, solved.data);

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

std::optional<std::vector<std::string>> RightOnTheirOwn(const SolvedSteps& solved, const StepValues& given,
                                                        std::string_view symbol, double value) {
    const std::vector<Step>& model = solved.steps;
    const Step* step = StepOf(model, symbol);
    if (!step || (step->value && Agrees(step->definition, value, *step->value))) return std::nullopt;
    StepValues others;
    for (const auto& g : given) {
        if (g.first != symbol) others.push_back(g);
    }
    // Resting on no wrong number of theirs, it is not right on them: the
    // steps on their numbers are not computed.
    std::vector<std::string> wrong = WrongBeneath(step->definition, model, others);
    if (wrong.empty()) return std::nullopt;
    const auto onTheirs = [&](const Values& carried) {
        const std::optional<double> own = ValueAt(model, carried, symbol);
        return own && Agrees(step->definition, value, *own);
    };
    Values onSlips;
    const StepValues slips = Slips(solved, others, onSlips);
    if (!onTheirs(onSlips) && !onTheirs(StepsAsWritten(solved, others, slips, onSlips))) return std::nullopt;
    return wrong;
}

std::string_view VerdictName(VerdictKind kind) { return NamesOf(kind).check; }

std::string VerdictLine(const StepVerdict& verdict) {
    std::string line = verdict.definition.symbol + " = " + verdict.written + ": " + verdict.text;
    if (verdict.shown) line += " (показано: " + verdict.definition.symbol + " = " + *verdict.shown + ")";
    return line;
}

}  // namespace tarvel
