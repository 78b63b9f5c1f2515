// What a card asks and how its key answers: the asked numbers and their
// rule, the rounding a card asks for, and the teacher's key as a table
// (its case column in the words of the set's drawer).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "classwork/variants.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"
#include "report/rounding.h"
#include "report/russian.h"

namespace tarvel {

std::vector<AskedNumber> AskedNumbers(ExerciseKind kind, const std::optional<ProblemUnits>& units) {
    return AskedNumbersOf(kind, units);
}

std::vector<WrongValue> MistakesOf(const Exercise& exercise, const DecimalSeparator& separator) {
    return WrongValuesOf(RunExercise(separator, exercise), exercise, separator);
}

double HalfLastDecimal(int decimals) {
    // 0,5 over a power of ten held exactly: the nearest double to the half (0,005 for 2).
    double power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    return 0.5 / power;
}

double AskedTolerance(int decimals) { return decimals == 0 ? 0.0 : HalfLastDecimal(decimals); }

double Tolerance(const AskedNumber& number) { return AskedTolerance(number.decimals); }

int WrittenDecimals(int decimals, double value) { return decimals == 0 && value != std::floor(value) ? 2 : decimals; }

std::string AnswerRule(std::string_view hundredths, std::string_view whole, std::string_view wholeRule,
                       const DecimalSeparator& separator) {
    const std::string hundredth = "0" + separator.Text() + "01";
    // Moodle reads a comma by the student's interface language: as the decimal
    // mark in Russian, as a thousands separator in English (893,87 is 89387);
    // a point is the decimal mark in both.
    const std::string dash(kDash);
    const std::string mark = separator.Text() == ","
                                 ? "десятичная запятая (в Moodle на английском языке" + dash + "точка)"
                                 : "десятичная точка";
    std::string rule = std::string(hundredths) + dash + "с точностью до " + hundredth + "; ";
    if (!whole.empty()) rule += std::string(whole) + dash + std::string(wholeRule) + "; ";
    return rule + mark + ", без пробелов и единиц";
}

std::string AnswerRule(ExerciseKind kind, const DecimalSeparator& separator) {
    const VariantDrawer& drawer = DrawerOf(kind);
    return AnswerRule(drawer.hundredths, drawer.whole, drawer.wholeRule, separator);
}

Quiz QuizOf(const VariantSet& set, const DecimalSeparator& separator, std::string_view site) {
    Quiz quiz{set.settings.seed, AnswerRule(set.settings.kind, separator), {}};
    const std::vector<AskedNumber> asked = AskedNumbers(set.settings.kind, set.settings.units);
    for (const Variant& variant : set.variants) {
        // One run a variant: its working, and its mistakes' values from it.
        const ExerciseRun run =
            RunExercise(separator, variant.exercise, OkRequest{.working = true, .chart = std::nullopt});
        QuizItem item{VariantTitle(variant, set),
                      variant.statement,
                      {},
                      WrongValuesOf(run, variant.exercise, separator),
                      run.ok.working,
                      CheckAddress(set, variant, site)};
        for (const AskedNumber& number : asked) {
            item.asked.push_back(
                {std::string(number.name), number.unit, number.decimals, variant.answer.*number.value});
        }
        quiz.items.push_back(std::move(item));
    }
    return quiz;
}

std::string CheckAddress(const VariantSet& set, const Variant& variant, std::string_view site) {
    std::string address(site);
    if (!address.empty() && address.back() != '/') address += '/';
    address += DrawerOf(set.settings.kind).page;
    return address + "?" + CardQuery(set.settings, variant.number);
}

std::string VariantTitle(int number, std::size_t setSize) {
    const std::size_t width = std::max<std::size_t>(2, std::to_string(setSize).size());
    std::string text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return "Вариант " + text;
}

std::string VariantTitle(const Variant& variant, const VariantSet& set) {
    return VariantTitle(variant.number, set.variants.size());
}

std::string RoundedAnswer(const AnswerNumber& number, int decimals, const DecimalSeparator& separator) {
    return RoundedText(number.text, decimals, separator, Zeros::Kept);
}

KeyCell RoundedCell(const AnswerNumber& value, int decimals, const DecimalSeparator& separator) {
    std::string text = RoundedAnswer(value, decimals, separator);
    const double number = ext::ToDouble(ParseNumber(text, separator));
    return {std::move(text), number, decimals};
}

std::string KeyTitle(std::size_t variants, std::uint64_t seed, std::string_view what) {
    return "Ключ: " + Counted(std::to_string(variants), {"вариант", "варианта", "вариантов", "варианта"}) + ", зерно " +
           SeedText(seed) + std::string(what);
}

KeyTable KeyOf(const VariantSet& set, const DecimalSeparator& separator) {
    KeyTable key;
    const VariantDrawer& drawer = DrawerOf(set.settings.kind);
    key.title = KeyTitle(set.variants.size(), set.settings.seed, drawer.keyTitle);
    const std::vector<AskedNumber> asked = AskedNumbers(set.settings.kind, set.settings.units);
    key.headings = {"Вариант", std::string(drawer.caseHeading)};
    for (const AskedNumber& number : asked) {
        key.headings.emplace_back(number.name);
        if (number.decimals > 0) key.headings.push_back(std::string(number.name) + ", все цифры");
    }
    for (const Variant& variant : set.variants) {
        std::vector<KeyCell> row;
        row.push_back({std::to_string(variant.number), static_cast<double>(variant.number)});
        CaseCell cell = drawer.caseCell(variant.covers);
        row.push_back({std::move(cell.text), cell.number});
        for (const AskedNumber& number : asked) {
            const AnswerNumber& value = *(variant.answer.*number.value);
            row.push_back(RoundedCell(value, number.decimals, separator));
            if (number.decimals > 0) row.push_back({value.text, value.value});
        }
        key.rows.push_back(std::move(row));
    }
    key.coverage = set.coverage;
    return key;
}

}  // namespace tarvel
