// What a card asks and how its key answers: the asked numbers and their
// rule, the rounding a card asks for, the teacher's key as a table, and the
// three-digit key that tells two variants' answers apart.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "classwork/variants.h"
#include "methods/exercise_run.h"
#include "methods/solved.h"
#include "report/rounding.h"
#include "report/russian.h"
#include "report/schedule_report.h"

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
    if (kind == ExerciseKind::Window) {
        return "y и R" + dash + "с точностью до " + hundredth + "; t" + dash + "целое число суток; " + mark +
               ", без пробелов и единиц";
    }
    return "y, c, R и t0" + dash + "с точностью до " + hundredth + "; j" + dash + "номер ступени; " + mark +
           ", без пробелов и единиц";
}

std::string CheckAddress(const VariantSet& set, const Variant& variant, std::string_view site) {
    std::string address(site);
    if (!address.empty() && address.back() != '/') address += '/';
    address += set.settings.kind == ExerciseKind::Schedule ? "schedule.html" : "index.html";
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

std::string CaseText(const VariantCase& covers) {
    std::string text = covers.position == TierPosition::First    ? "первая ступень"
                       : covers.position == TierPosition::Middle ? "средняя ступень"
                                                                 : "последняя ступень";
    text += covers.atBreak ? ", точка разрыва" : ", EOQ";
    text += covers.inTransit ? ", заказы в пути" : "";
    text += covers.discount == DiscountKind::Incremental ? ", сверх порога" : ", на весь заказ";
    text += covers.holdingRate ? ", i" : ", h";
    return text;
}

KeyCell RoundedCell(const AnswerNumber& value, int decimals, const DecimalSeparator& separator) {
    std::string text = RoundedAnswer(value, decimals, separator);
    const double number = ext::ToDouble(ParseNumber(text, separator));
    return {std::move(text), number, decimals};
}

}  // namespace

KeyTable KeyOf(const VariantSet& set, const DecimalSeparator& separator) {
    KeyTable key;
    const bool window = set.settings.kind == ExerciseKind::Window;
    key.title =
        "Ключ: " + Counted(std::to_string(set.variants.size()), {"вариант", "варианта", "вариантов", "варианта"}) +
        ", зерно " + SeedText(set.settings.seed) + (window ? ", задача окна" : ", шкала цен");
    const std::vector<AskedNumber> asked = AskedNumbers(set.settings.kind, set.settings.units);
    key.headings = {"Вариант", window ? "Зона" : "Случай"};
    for (const AskedNumber& number : asked) {
        key.headings.emplace_back(number.name);
        if (number.decimals > 0) key.headings.push_back(std::string(number.name) + ", все цифры");
    }
    for (const Variant& variant : set.variants) {
        std::vector<KeyCell> row;
        row.push_back({std::to_string(variant.number), static_cast<double>(variant.number)});
        if (window) {
            row.push_back({std::to_string(variant.covers.zone), static_cast<double>(variant.covers.zone)});
        } else {
            row.push_back({CaseText(variant.covers), std::nullopt});
        }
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

// A number's printed text cut to three significant digits, rounded half up
// on the fourth: "612,372435695794" -> "612e3"; the same key for the same
// value to three digits.
std::string ThreeDigits(std::string_view printed) {
    PrintedDigits read = ReadPrinted(printed);
    if (read.digits.empty()) return "0";
    std::string kept = read.digits.substr(0, 3);
    kept.resize(3, '0');
    if (read.digits.size() > 3 && read.digits[3] >= '5') {
        std::size_t i = 3;
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept = "100";
            ++read.exponent;
        } else {
            ++kept[i - 1];
        }
    }
    return (read.negative ? "-" : "") + kept + "e" + std::to_string(read.exponent);
}

}  // namespace tarvel
