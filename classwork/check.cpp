#include "classwork/check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "classwork/grade.h"
#include "classwork/variants.h"
#include "form/exercise_run.h"
#include "model/utf8.h"
#include "report/report.h"

namespace tarvel {

namespace {

bool IsSymbolByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsApart(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';' || c == ','; }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// Where a step begins at `at`: a symbol after the text's start or a
// separator, then "=" (spaces allowed around it). The symbol's end and the
// value's start.
std::optional<std::pair<std::size_t, std::size_t>> StepStart(std::string_view text, std::size_t at) {
    if (at > 0 && !IsApart(text[at - 1])) return std::nullopt;
    if (at >= text.size() || !IsSymbolByte(text[at]) || (text[at] >= '0' && text[at] <= '9')) return std::nullopt;
    std::size_t end = at;
    while (end < text.size() && IsSymbolByte(text[end])) ++end;
    std::size_t equals = end;
    while (equals < text.size() && text[equals] == ' ') ++equals;
    if (equals >= text.size() || text[equals] != '=') return std::nullopt;
    return std::pair{end, equals + 1};
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsApart(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsApart(text.front())) text.remove_prefix(1);
    return text;
}

std::string SymbolsInWords(const std::vector<StepSpec>& specs) {
    std::string words;
    for (const StepSpec& spec : specs) words += (words.empty() ? "" : ", ") + spec.symbol;
    return words;
}

// The symbols a step is computed from, directly or through other steps.
std::set<std::string> AllUses(const StepSpec& spec, const std::vector<Step>& steps) {
    std::set<std::string> uses;
    std::vector<std::string> open(spec.uses.begin(), spec.uses.end());
    while (!open.empty()) {
        const std::string symbol = open.back();
        open.pop_back();
        if (!uses.insert(symbol).second) continue;
        for (const Step& step : steps) {
            if (step.spec.symbol == symbol) open.insert(open.end(), step.spec.uses.begin(), step.spec.uses.end());
        }
    }
    return uses;
}

const Step* StepOf(const std::vector<Step>& steps, std::string_view symbol) {
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const Step& step) { return step.spec.symbol == symbol; });
    return found == steps.end() ? nullptr : &*found;
}

// Whether a value is the step's: to the hundredth, or the whole number.
bool Agrees(const StepSpec& spec, double value, double right) {
    const double tolerance = spec.rule == StepRule::Whole ? 0 : 0.005;
    return std::abs(value - right) <= tolerance + SameValueSlack(right);
}

// A typical mistake at a step: its name and the value it gives, computed
// in a world (the model's numbers, or the student's carried forward).
struct StepMistake {
    std::string name;
    double value;
};

// The window's typical mistakes at each step, in a world: `at` gives a
// step's value there, `data` the exercise's numbers.
std::vector<StepMistake> WindowMistakes(std::string_view symbol,
                                        const std::function<std::optional<double>(std::string_view)>& at) {
    std::vector<StepMistake> found;
    const auto add = [&](std::string name, std::optional<double> value) {
        if (value && std::isfinite(*value)) found.push_back({std::move(name), *value});
    };
    const auto both = [&](std::string_view a, std::string_view b, auto f) -> std::optional<double> {
        const std::optional<double> x = at(a), y = at(b);
        if (!x || !y) return std::nullopt;
        return f(*x, *y);
    };
    if (symbol == "ym") {
        if (const auto ym = at("ym")) {
            add("без множителя 2 под корнем: √(K·D/h)", *ym / std::sqrt(2.0));
            add("не извлечён корень: 2·K·D/h", *ym * *ym);
        }
    } else if (symbol == "TCU1") {
        if (const auto tcu1 = at("TCU1"); tcu1 && at("D") && at("c1") && at("c2")) {
            add("TCU1 по цене c2, а не c1", *tcu1 - (*at("c1") - *at("c2")) * *at("D"));
            add("TCU1 без стоимости покупки c1·D", *tcu1 - *at("c1") * *at("D"));
        }
    } else if (symbol == "Q") {
        add("взят меньший корень", both("Q", "D", [&](double q, double d) {
                const std::optional<double> k = at("K"), h = at("h");
                return k && h ? 2 * *k * d / *h / q : NAN;
            }));
    } else if (symbol == "zone") {
        if (const auto zone = at("zone"); zone && *zone != 2) add("зоны 1 и 3 перепутаны", 4 - *zone);
    } else if (symbol == "y") {
        if (const auto zone = at("zone")) {
            if (*zone == 2) {
                add("взят ym, хотя q во 2 зоне", at("ym"));
            } else {
                add("взят порог q, хотя q не во 2 зоне", at("q"));
            }
        }
    } else if (symbol == "t") {
        if (const auto y = at("y"), r = at("R"), d = at("D"); y && r && d) {
            add("(y − R)/D не округлено до целых суток", (*y - *r) / *d);
            add("t = y/D: R не вычтено", std::nearbyint(*y / *d));
        }
    }
    return found;
}

std::string Written(double value, const DecimalSeparator& separator) { return FormatNumber(value, separator); }

}  // namespace

std::vector<WrittenStep> ReadWrittenSteps(std::string_view text, const std::vector<StepSpec>& specs,
                                          std::string& problem) {
    std::vector<std::pair<std::size_t, std::pair<std::size_t, std::size_t>>> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const auto start = StepStart(text, at)) starts.emplace_back(at, *start);
    }
    std::vector<WrittenStep> steps;
    if (starts.empty()) {
        problem = "нет ни одного шага: шаг - ИМЯ=ЧИСЛО, например ym=559,02; шаги - " + SymbolsInWords(specs);
        return steps;
    }
    if (!Trimmed(text.substr(0, starts.front().first)).empty()) {
        problem = "шаг - ИМЯ=ЧИСЛО, а не " + Quoted(Trimmed(text.substr(0, starts.front().first)));
        return steps;
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto& [at, range] = starts[i];
        const std::string_view name = text.substr(at, range.first - at);
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1].first : text.size();
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [&](const StepSpec& s) { return Lowered(s.symbol) == Lowered(name); });
        if (spec == specs.end()) {
            problem = "нет шага " + Quoted(name) + ": шаги - " + SymbolsInWords(specs);
            return {};
        }
        if (std::any_of(steps.begin(), steps.end(), [&](const WrittenStep& s) { return s.symbol == spec->symbol; })) {
            problem = "шаг " + spec->symbol + " дан дважды";
            return {};
        }
        steps.push_back({spec->symbol, std::string(Trimmed(text.substr(range.second, end - range.second)))});
    }
    return steps;
}

std::vector<Step> ExerciseSteps(const Exercise& exercise, const DecimalSeparator& separator,
                                const StepValues& assumed) {
    const ExerciseRun run = RunExercise(separator, exercise);
    if (exercise.schedule) return {};
    return WindowSteps(run.window.Inputs(), separator, assumed);
}

std::vector<StepVerdict> CheckSteps(const Exercise& exercise, const DecimalSeparator& separator,
                                    const std::vector<WrittenStep>& written, const CheckOptions& options) {
    const std::vector<Step> model = ExerciseSteps(exercise, separator);
    // The student's numbers, where they can be read.
    StepValues given;
    std::vector<std::optional<double>> read;
    for (const WrittenStep& step : written) {
        const Step* spec = StepOf(model, step.symbol);
        const std::optional<WrittenNumber> number = ReadWrittenNumber(step.text, spec ? spec->spec.unit : "");
        read.push_back(number ? std::optional(number->value) : std::nullopt);
        if (number) given.emplace_back(step.symbol, number->value);
    }
    const std::vector<Step> carried = ExerciseSteps(exercise, separator, given);
    const ExerciseRun run = RunExercise(separator, exercise);
    const StepValues data = WindowData(run.window.Inputs(), separator);
    // A step's value in the student's world: theirs where given, else computed on theirs.
    StepValues world = given;
    for (const Step& step : carried) {
        if (step.value && !ValueOf(given, step.spec.symbol)) world.emplace_back(step.spec.symbol, *step.value);
    }
    world.insert(world.end(), data.begin(), data.end());
    StepValues modelWorld;
    for (const Step& step : model) {
        if (step.value) modelWorld.emplace_back(step.spec.symbol, *step.value);
    }
    modelWorld.insert(modelWorld.end(), data.begin(), data.end());

    std::vector<StepVerdict> verdicts;
    for (const Step& step : model) {
        const auto at = std::find_if(written.begin(), written.end(),
                                     [&](const WrittenStep& w) { return w.symbol == step.spec.symbol; });
        if (at == written.end()) continue;
        const auto index = static_cast<std::size_t>(at - written.begin());
        StepVerdict verdict;
        verdict.spec = step.spec;
        verdict.written = at->text;
        verdict.value = read[index];
        verdict.hint = step.spec.symbol + " = " + step.spec.expression + "; с вашими числами: " + step.spec.symbol +
                       " = " + FilledExpression(step.spec, world, separator);
        if (!verdict.value) {
            verdict.kind = VerdictKind::Unread;
            verdict.text = at->text.empty() ? "нет числа" : "не прочитано: " + Quoted(at->text) + " - не число";
            verdicts.push_back(std::move(verdict));
            continue;
        }
        const double value = *verdict.value;
        const Step* own = StepOf(carried, step.spec.symbol);
        // The student's earlier steps this one rests on that are not the model's.
        for (const std::string& use : AllUses(step.spec, model)) {
            const std::optional<double> theirs = ValueOf(given, use);
            const Step* right = StepOf(model, use);
            if (theirs && right && right->value && !Agrees(right->spec, *theirs, *right->value))
                verdict.yours.push_back(use);
        }
        if (step.value && Agrees(step.spec, value, *step.value)) {
            verdict.kind = VerdictKind::Right;
        } else if (own && own->value && Agrees(step.spec, value, *own->value)) {
            verdict.kind = verdict.yours.empty() ? VerdictKind::Right : VerdictKind::RightOnYours;
        } else {
            const auto valueIn = [](const StepValues& values) {
                return [&values](std::string_view symbol) { return ValueOf(values, symbol); };
            };
            std::vector<StepMistake> mistakes = WindowMistakes(step.spec.symbol, valueIn(world));
            for (StepMistake& m : WindowMistakes(step.spec.symbol, valueIn(modelWorld)))
                mistakes.push_back(std::move(m));
            const int decimals = ReadWrittenNumber(at->text, step.spec.unit)->decimals;
            const double coarse = std::max(0.005, 0.5 * std::pow(10.0, -decimals));
            for (const StepMistake& m : mistakes) {
                const bool met = std::abs(value - m.value) <= coarse + SameValueSlack(m.value);
                if (met &&
                    std::find(verdict.mistakes.begin(), verdict.mistakes.end(), m.name) == verdict.mistakes.end())
                    verdict.mistakes.push_back(m.name);
            }
            verdict.kind = verdict.mistakes.empty() ? VerdictKind::Wrong : VerdictKind::Mistake;
        }
        switch (verdict.kind) {
            case VerdictKind::Right:
                verdict.text = "верно";
                break;
            case VerdictKind::RightOnYours: {
                std::string yours;
                for (const std::string& use : verdict.yours) {
                    yours += (yours.empty() ? "" : ", ") + use + " = " + Written(*ValueOf(given, use), separator);
                }
                verdict.text = (verdict.yours.size() == 1 ? "верно при вашем " : "верно при ваших ") + yours;
                break;
            }
            case VerdictKind::Mistake: {
                std::string names;
                for (const std::string& name : verdict.mistakes) names += (names.empty() ? "" : "; ") + name;
                verdict.text = "неверно: " + names;
                break;
            }
            default:
                verdict.text = step.value ? "неверно" : "неверно (" + step.error.value_or("") + ")";
        }
        if (options.reveal && verdict.kind != VerdictKind::Right && step.value) {
            verdict.shown = Written(*step.value, separator);
        }
        verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

std::string VerdictLine(const StepVerdict& verdict) {
    std::string line = verdict.spec.symbol + " = " + verdict.written + ": " + verdict.text;
    if (verdict.shown) line += " (показано: " + verdict.spec.symbol + " = " + *verdict.shown + ")";
    return line;
}

}  // namespace tarvel
