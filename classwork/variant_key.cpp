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

std::string AnswerRule(ExerciseKind kind, const DecimalSeparator& separator) {
    const std::string hundredth = "0" + separator.Text() + "01";
    // Moodle reads a comma by the student's interface language: as the decimal
    // mark in Russian, as a thousands separator in English (893,87 is 89387);
    // a point is the decimal mark in both.
    const std::string dash(kDash);
    const std::string mark = separator.Text() == ","
                                 ? "десятичная запятая (в Moodle на английском языке" + dash + "точка)"
                                 : "десятичная точка";
    const VariantDrawer& drawer = DrawerOf(kind);
    return std::string(drawer.hundredths) + dash + "с точностью до " + hundredth + "; " + std::string(drawer.whole) +
           dash + std::string(drawer.wholeRule) + "; " + mark + ", без пробелов и единиц";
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

namespace {

KeyCell RoundedCell(const AnswerNumber& value, int decimals, const DecimalSeparator& separator) {
    std::string text = RoundedAnswer(value, decimals, separator);
    const double number = ext::ToDouble(ParseNumber(text, separator));
    return {std::move(text), number, decimals};
}

}  // namespace

KeyTable KeyOf(const VariantSet& set, const DecimalSeparator& separator) {
    KeyTable key;
    const VariantDrawer& drawer = DrawerOf(set.settings.kind);
    key.title =
        "Ключ: " + Counted(std::to_string(set.variants.size()), {"вариант", "варианта", "вариантов", "варианта"}) +
        ", зерно " + SeedText(set.settings.seed) + std::string(drawer.keyTitle);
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
